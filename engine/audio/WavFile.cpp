/*
 * Turns WAV bytes into a clip of float samples. Both entry points lead to Decode, which first
 * walks the chunks, noting the format and where the sound lies, and checks them only after the
 * walk, so the two chunks may come in either order. Once the checks pass, the samples are
 * converted into a buffer that the clip takes over. A fault in the format ends in Fail, which logs
 * the reason and yields null, while sound that is merely cut short is played as far as it goes.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Low byte first, whatever the machine's own order: 0x44 0xAC reads as 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
// int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The array of five holds four characters and the terminator, which is not compared. The caller
// must have four readable bytes at p.
bool Is(const uint8_t* p, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        if (p[i] != static_cast<uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
    Log::Error("[audio] " + name + " is not a PCM WAV file we can play: " + why);
    return nullptr;
}

// `name` goes to the clip, `label` into the log lines.
std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& clipName,
                                  const std::string& name) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    // The length test comes first so that the tags are not read past the end. The RIFF size in
    // bytes 4 to 7 is not consulted.
    if (n < 12 || !Is(b, "RIFF") || !Is(b + 8, "WAVE")) {
        return Fail(name, "no RIFF/WAVE header");
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0, dataDeclared = 0;
    // 64-bit offsets: a chunk size near 4 GiB must not wrap around into the file again.
    uint64_t at = 12;
    // A whole chunk header must fit, which also keeps n - at - 8 from going below zero.
    while (at + 8 <= n) {
        const uint8_t* chunk = b + at;
        uint64_t size = U32(chunk + 4);
        // What is really there, as the declared size may run past the end of the bytes.
        uint64_t available = std::min<uint64_t>(size, n - at - 8);
        if (Is(chunk, "fmt ")) {
            if (available < 16) {
                return Fail(name, "its format chunk is too short");
            }
            const uint8_t* f = chunk + 8;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            // An extensible chunk shorter than 40 bytes keeps its outer format code and is turned
            // down below as not PCM.
            if (format == kFormatExtensible && available >= 40) {
                format = U16(f + 24);  // the sub-format's first two bytes name the coding
            }
            haveFormat = true;
        } else if (Is(chunk, "data") && !data) {
            data = chunk + 8;
            dataSize = available;
            dataDeclared = size;
        }
        // A chunk of 5 bytes takes 8 + 5 + 1 = 14. The step uses the declared size, so a chunk
        // that is cut short ends the walk.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        return Fail(name, "it has no format chunk");
    }
    if (format != kFormatPcm) {
        return Fail(name, "its samples are not PCM (format " + std::to_string(format) + ")");
    }
    if (channels != 1 && channels != 2) {
        return Fail(name, std::to_string(channels) + " channels (mono or stereo only)");
    }
    if (bits != 16 && bits != 8) {
        return Fail(name, std::to_string(bits) + "-bit samples (16 or 8 only)");
    }
    if (rate == 0 || rate > 384000) {
        return Fail(name, "a sample rate of " + std::to_string(rate) + " Hz");
    }
    // Samples must be tightly packed, as the loop below indexes them without gaps: 16-bit stereo
    // needs 4. With the checks above, this also rules out dividing by zero.
    if (blockAlign != channels * bits / 8) {
        return Fail(name, "a frame size of " + std::to_string(blockAlign) + " bytes for " +
                              std::to_string(channels) + " x " + std::to_string(bits) + " bits");
    }
    if (!data) {
        return Fail(name, "it has no data chunk");
    }
    // Rounds down, so 10 bytes of 4-byte frames give 2 frames and the last 2 bytes are dropped.
    uint64_t frames = dataSize / blockAlign;
    if (dataSize < dataDeclared) {
        Log::Warning("[audio] " + name + " is cut short: " + std::to_string(dataSize) + " of " +
                     std::to_string(dataDeclared) + " bytes of sound; playing the " +
                     std::to_string(frames) + " whole frames there are");
    }
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bits == 16) {
            // The cast restores the sign; dividing by 32768 maps -32768 to -1 and 32767 to just
            // under 1.
            auto v = static_cast<int16_t>(U16(data + i * 2));
            samples[i] = static_cast<float>(v) / 32768.0f;
        } else {
            // Silence is 128, so 0 becomes -1 and 255 becomes 127/128.
            samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;  // 8-bit is unsigned
        }
    }
    return std::make_shared<AudioClip>(clipName, static_cast<int>(rate), channels,
                                       std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    return Decode(bytes, name, name);
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path) {
    const FileReadResult file = ReadWholeFile(path);
    if (!file.ok()) {
        Log::Error("[audio] cannot read " + file.error);
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    // The span only borrows the file's bytes, which outlive the call. The clip takes the bare
    // stem, while log lines show the full path.
    return Decode(std::span<const uint8_t>(data, file.bytes.size()),
                  std::filesystem::path(path).stem().string(), path);
}

}  // namespace furrow
