// Reading WAV clips: the tool's own files, the variants a WAV may come in, and files that
// must be refused without a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "tests/engine/BadFileCases.h"

namespace furrow {
namespace {

// A small RIFF/WAVE writer; every field may be bent to make a broken file.
struct WavParts {
    // The defaults describe a valid file, mono 16-bit PCM at 22050 Hz, so a test case states only
    // the fields in which it differs.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Added to the computed bytes per frame. With 3, a mono 16-bit file claims 5 bytes a frame
    // where its samples take 2.
    int blockAlignDelta = 0;
    bool extensible = false;
    bool withFormat = true;
    bool withData = true;
    bool listChunkFirst = false;  // an odd-sized chunk the reader must skip, with its pad byte
    uint32_t declaredExtra = 0;   // the data chunk claims this many bytes more than it has
    // Interleaved when there are two channels: these six values are six mono frames or three
    // stereo ones. Both ends of the 16-bit range are among them.
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 12};
};

// RIFF numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
// Copies exactly four characters and no terminator, so a tag must have at least four. The trailing
// space of "fmt " counts as one of them.
void PutTag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// Builds everything after the RIFF size first, because that size is only known once the chunks are
// written. A chunk that is switched off is left out whole, header included.
std::vector<uint8_t> MakeWav(const WavParts& s) {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.listChunkFirst) {
        PutTag(body, "LIST");
        // The size counts the five bytes "INFO!" but not the zero that follows. RIFF pads odd
        // chunks to an even length without counting the pad, so a reader that steps by the size
        // alone lands one byte early and misses the format chunk.
        Put32(body, 5);
        body.insert(body.end(), {'I', 'N', 'F', 'O', '!', 0});
    }
    if (s.withFormat) {
        PutTag(body, "fmt ");
        // The extensible layout adds 24 bytes to the basic 16: a 2-byte length and the 22 bytes it
        // announces.
        Put32(body, s.extensible ? 40 : 16);
        Put16(body, s.extensible ? 0xFFFE : s.format);
        Put16(body, s.channels);
        Put32(body, s.rate);
        // Bytes per frame: 2 * 16 / 8 = 4 for 16-bit stereo, 1 for 8-bit mono. The delta falsifies
        // the byte rate below as well, since that is derived from this value.
        uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8 + s.blockAlignDelta);
        Put32(body, s.rate * align);
        Put16(body, align);
        Put16(body, s.bits);
        if (s.extensible) {
            // The length of the rest of the extension: 2 bytes of valid bits, 4 of channel mask
            // and 16 of sub-format GUID.
            Put16(body, 22);
            Put16(body, s.bits);
            // The speaker mask has one bit for each channel: two bits for stereo, a single one for
            // mono.
            Put32(body, s.channels == 2 ? 3 : 4);
            Put16(body, s.format);  // the sub-format GUID starts with the coding
            // Fills the GUID up to its 16 bytes after the two just written.
            body.insert(body.end(), 14, 0);
        }
    }
    if (s.withData) {
        PutTag(body, "data");
        std::vector<uint8_t> pcm;
        for (int16_t v : s.samples) {
            if (s.bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128. The shift keeps the high
                // byte, so 1000 becomes 3 and is stored as 131, -32768 becomes 0 and 32767 becomes
                // 255.
                pcm.push_back(static_cast<uint8_t>((v >> 8) + 128));
            } else {
                // Every width other than 8 is written as two bytes, even where the header says 24
                // or 32 bits. Those cases expect a refusal that names the format, not the data.
                Put16(pcm, static_cast<uint16_t>(v));
            }
        }
        // Only the claimed size grows with declaredExtra; no bytes are added to match it.
        Put32(body, static_cast<uint32_t>(pcm.size()) + s.declaredExtra);
        body.insert(body.end(), pcm.begin(), pcm.end());
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // Counts from the "WAVE" tag to the end and leaves out the 8 bytes of the RIFF header itself.
    // It stays true to the real length even when the data chunk overstates its own.
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(WavFileTest, ReadsTheSoundToolsClips) {
    const std::filesystem::path dir = std::filesystem::path(FURROW_ASSET_DIR) / "sounds";
    auto clip = LoadWav((dir / "Button.wav").string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Button");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->frames(), 100u);
    // The loudest sample shows that real sound was decoded: a silent result fails the lower bound
    // and wrongly scaled samples fail the upper one.
    float peak = 0;
    for (float s : clip->samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    // Every clip the tool writes reads back.
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".wav") {
            EXPECT_NE(LoadWav(entry.path().string()), nullptr) << entry.path();
            ++read;
        }
    }
    // Without this count the loop above would also pass in a folder that holds no clips.
    EXPECT_GT(read, 1);
}

TEST(WavFileTest, ReadsTheLayoutsAWavMayHave) {
    struct Case {
        const char* what;
        WavParts parts;
    };
    WavParts stereo;
    stereo.channels = 2;
    WavParts eight;
    eight.bits = 8;
    WavParts listFirst;
    listFirst.listChunkFirst = true;
    WavParts extensible;
    extensible.extensible = true;
    extensible.channels = 2;
    const Case cases[] = {{"mono 16-bit", {}},
                          {"stereo 16-bit", stereo},
                          {"8-bit", eight},
                          {"an odd chunk before the format", listFirst},
                          {"the extensible format", extensible}};
    for (const Case& c : cases) {
        LogCapture log;
        auto clip = DecodeWav(MakeWav(c.parts), c.what);
        ASSERT_NE(clip, nullptr) << c.what;
        // A valid variant must decode silently; a warning here is a failure even if the samples
        // are right.
        EXPECT_TRUE(log.Lines().empty()) << c.what;
        EXPECT_EQ(clip->channels(), c.parts.channels) << c.what;
        EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.parts.rate)) << c.what;
        // samples() holds the interleaved values of all channels, so it is compared with the full
        // list and not with the frame count. The assertion also keeps the index in the loop below
        // within range.
        ASSERT_EQ(clip->samples().size(), c.parts.samples.size()) << c.what;
        // 16-bit values come back exactly; 8-bit ones to their coarser step.
        float step = c.parts.bits == 8 ? 1.0f / 128 : 1e-6f;
        // In the 8-bit case 1000 is stored as 131. Read as 3 / 128 it gives 0.0234 against the
        // expected 0.0305, which is 0.0071 off and just inside the step of 0.0078.
        for (size_t i = 0; i < c.parts.samples.size(); ++i) {
            EXPECT_NEAR(clip->samples()[i], c.parts.samples[i] / 32768.0f, step) << c.what << i;
        }
    }
}

TEST(WavFileTest, RefusesWhatItCannotPlayWithOneLine) {
    struct Case {
        const char* what;
        WavParts parts;
        const char* says;
    };
    // Applies one change to a fresh set of valid parts and returns it, so each entry of the table
    // breaks one thing and cannot inherit a change from another entry.
    auto with = [](auto change) {
        WavParts s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"float samples", with([](WavParts& s) {
             s.format = 3;
             s.bits = 32;
         }),
         "not PCM"},
        {"24-bit", with([](WavParts& s) { s.bits = 24; }), "24-bit samples"},
        {"surround", with([](WavParts& s) { s.channels = 6; }), "6 channels"},
        {"no format", with([](WavParts& s) { s.withFormat = false; }), "no format chunk"},
        {"no data", with([](WavParts& s) { s.withData = false; }), "no data chunk"},
        {"zero rate", with([](WavParts& s) { s.rate = 0; }), "0 Hz"},
        {"bad frame size", with([](WavParts& s) { s.blockAlignDelta = 3; }), "frame size"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(DecodeWav(MakeWav(c.parts), c.what), nullptr) << c.what;
        // Must hold before the next line may index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos) << log.Lines()[0];
    }
    // Not a WAV at all, cut off inside the header, or a chunk claiming nearly 4 GiB.
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    std::vector<uint8_t> cut = MakeWav({});
    // 30 bytes hold the 12-byte RIFF header, the 8-byte chunk header and only 10 of the 16 format
    // bytes, so the file ends in the middle of the fields.
    cut.resize(30);
    std::vector<uint8_t> huge = MakeWav({});
    // Bytes 16 to 19 are the size of the format chunk, after 12 bytes of RIFF header and the
    // 4-byte tag. All ones is 4294967295; added to offset 20 in 32 bits it would wrap round to 19,
    // so a bounds check done that way would let it pass.
    huge[16] = huge[17] = huge[18] = 0xFF;
    huge[19] = 0xFF;
    for (const auto* bytes : {&text, &cut, &huge}) {
        LogCapture log;
        EXPECT_EQ(DecodeWav(*bytes, "broken"), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(WavFileTest, ACutShortFilePlaysTheWholeFramesItHasAndSaysSo) {
    WavParts s;
    s.channels = 2;
    s.samples = {1, 2, 3, 4, 5, 6, 7};  // three whole frames and half a fourth
    // Seven samples are 14 bytes, while the chunk claims 78. At 4 bytes a frame the 14 bytes hold
    // three frames, and the 2 left over must be dropped rather than played as half a frame.
    s.declaredExtra = 64;
    LogCapture log;
    auto clip = DecodeWav(MakeWav(s), "Engine");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 3u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[audio] Engine is cut short"), std::string::npos);
}

TEST(WavFileTest, AMissingFileIsOneLine) {
    LogCapture log;
    EXPECT_EQ(LoadWav("/nonexistent/Horn.wav"), nullptr);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"[audio] cannot read /nonexistent/Horn.wav: no such file"});
}

TEST(WavFileTest, EveryBadFileIsOneLineAndNoCrash) {
    WavParts parts;
    // 2000 mono samples make 4000 bytes of data and a file of 4044 bytes, long enough for cuts far
    // beyond the header.
    parts.samples.assign(2000, 300);
    const std::vector<uint8_t> wav = MakeWav(parts);
    const std::string good(wav.begin(), wav.end());
    constexpr std::size_t kHeader = 44;  // RIFF, fmt and data headers: the samples start here
    testing::BadFileFolder folder("wav");
    // The cut positions fall inside the RIFF header, inside the format chunk, one byte before the
    // samples start, one byte after that, well into the samples and one byte before the end.
    const std::vector<testing::BadFile> cases =
        folder.Make(good, ".wav", {1, 4, 11, 12, 20, 36, 43, kHeader + 1, 1000, good.size() - 1});
    for (const testing::BadFile& bad : cases) {
        SCOPED_TRACE(bad.label);
        LogCapture log;
        std::shared_ptr<AudioClip> clip = LoadWav(bad.path.string());
        // Stops here when nothing was logged, because front() on an empty list is undefined.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines().front();
        EXPECT_EQ(line.rfind("[audio] ", 0), 0u) << line;
        // Only cut files are asked for their size, since file_size throws when it cannot give one.
        // The other bad files keep 0 and so take the branch that expects a refusal.
        const bool cut = bad.label.rfind("cut at", 0) == 0;
        const std::uintmax_t size = cut ? std::filesystem::file_size(bad.path) : 0;
        if (size > kHeader) {
            // Cut among the samples: the whole frames there are still play.
            ASSERT_NE(clip, nullptr);
            // A file of 1000 bytes keeps (1000 - 44) / 2 = 478 frames. One of 45 bytes has half a
            // sample, so a clip with 0 frames is expected, not a null one.
            EXPECT_EQ(clip->frames(), (size - kHeader) / 2);
        } else {
            EXPECT_EQ(clip, nullptr);
            EXPECT_NE(line.find(bad.path.string()), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace furrow
