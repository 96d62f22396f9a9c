// The OpenAL device: silent play when there is no output, and on a loopback device (which
// mixes into memory) what the voices actually sound like.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/OpenAlAudioDevice.h"

namespace furrow {
namespace {

// Runs the OpenAL device against an output name that does not exist, then in loopback, where the
// test pulls the mixed samples out and measures them. The loopback fixture opens a small device,
// tests start voices on it, and each Render call both moves the mixer forward and returns the
// level of each side. Because a change takes a moment to settle in the mix, several tests render a
// short stretch and throw it away before measuring. The last test hands the same device to an
// AudioSystem and measures it through engine frames.
constexpr int kRate = 44100;

TEST(OpenAlNoDeviceTest, AMissingDeviceLogsOneLineAndTheGamePlaysOnSilently) {
    // The capture opens before the AudioSystem is built, so the line logged while the device fails
    // to open is caught.
    LogCapture log;
    Engine engine;
    OpenAlOptions o;
    o.deviceName = "Furrow test: no such output";
    auto& audio =
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<OpenAlAudioDevice>(o)));
    EXPECT_TRUE(audio.silent());
    std::vector<std::string> audioLines;
    for (const std::string& line : log.Lines()) {
        // Other systems may log at start-up too, so just the audio lines are counted.
        if (line.starts_with("[audio]")) {
            audioLines.push_back(line);
        }
    }
    // An ASSERT, because the next check indexes the first line and would read past an empty list.
    ASSERT_EQ(audioLines.size(), 1u);
    EXPECT_NE(audioLines[0].find("playing silently"), std::string::npos) << audioLines[0];

    SceneObject& o2 = CreateObject("Horn");
    auto& source = o2.AddComponent<AudioSource>();
    source.clip = AudioClip::Tone("Horn", 440, 0.5f);
    // With this off, the Play call below is what starts the clip, so its timing is known.
    source.playOnAwake = false;
    source.Play();
    // The clip lasts half a second. Three frames must fall inside it, and the sixty after them
    // must carry play past its end although nothing is mixing.
    engine.RunFrames(3);
    EXPECT_TRUE(source.isPlaying());
    engine.RunFrames(60);
    EXPECT_FALSE(source.isPlaying()) << "the silent device still plays clips out in time";
}

TEST(OpenAlNoDeviceTest, AnUnopenedDeviceIgnoresCallsSafely) {
    OpenAlOptions o;
    o.deviceName = "Furrow test: no such output";
    OpenAlAudioDevice device(o);
    // The failed Open is the precondition for the rest: every later call reaches a device that has
    // no output behind it.
    EXPECT_FALSE(device.Open());
    EXPECT_NE(device.openError().find("no audio output device named"), std::string::npos);
    // The id is not checked, yet each voice call below is given it, so whatever Start returns here
    // has to be accepted by all of them.
    VoiceId v = device.Start(AudioClip::Tone("Beep", 440, 0.1f), {});
    device.Update(v, {});
    device.SetPaused(v, true);
    device.SetListener({1, 2, 3}, Quat::Identity());
    device.Advance(0.1f);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.PlaybackTime(v), 0.0f);
    device.Stop(v);
}

class LoopbackTest : public ::testing::Test {
protected:
    // A skip in SetUp also skips the test body, so a machine without loopback support never
    // reaches code that needs an open device.
    void SetUp() override {
        OpenAlOptions o;
        o.loopback = true;
        o.loopbackSampleRate = kRate;
        // AFullPoolGivesWayToMoreImportantVoices fills exactly this many sources and asserts the
        // count, so changing it means changing that test.
        o.maxVoices = 4;
        device = std::make_unique<OpenAlAudioDevice>(o);
        if (!device->Open()) {
            GTEST_SKIP() << "no OpenAL loopback device: " << device->openError();
        }
        device->SetListener({}, Quat::Identity());
    }

    struct Energy {
        float left = 0, right = 0;
        float total() const { return left + right; }
    };
    // Root-mean-square level of each channel over `seconds` of mixing.
    Energy Render(float seconds) {
        // The product is cut to whole frames: 0.05 s at 44100 gives 2205 frames.
        int frames = static_cast<int>(seconds * kRate);
        // Two floats per frame, left then right, so 2205 frames need 4410 floats. The buffer
        // starts at zero, and a failed render would read as silence besides failing the check
        // below.
        std::vector<float> buffer(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(device->RenderLoopback(buffer.data(), frames));
        Energy e;
        for (int i = 0; i < frames; ++i) {
            // Frame i has its left sample at 2i and its right at 2i + 1, so frame 3 uses 6 and 7.
            e.left += buffer[static_cast<size_t>(i) * 2] * buffer[static_cast<size_t>(i) * 2];
            e.right +=
                buffer[static_cast<size_t>(i) * 2 + 1] * buffer[static_cast<size_t>(i) * 2 + 1];
        }
        e.left = std::sqrt(e.left / static_cast<float>(frames));
        e.right = std::sqrt(e.right / static_cast<float>(frames));
        return e;
    }

    // Any channel count other than 1 gives the stereo clip.
    static std::shared_ptr<AudioClip> Hum(float seconds = 2, int channels = 1) {
        auto tone = AudioClip::Tone("Hum", 330, seconds, 0.5f, kRate);
        if (channels == 1) {
            return tone;
        }
        std::vector<float> both;
        // Each mono sample is written twice, so a, b becomes a, a, b, b. With both channels equal,
        // a difference between left and right must come from where the voice is placed.
        for (float s : tone->samples()) {
            both.insert(both.end(), {s, s});
        }
        return std::make_shared<AudioClip>("StereoHum", kRate, 2, std::move(both));
    }
    static VoiceParams At(Vec3 position, float blend, float volume = 1) {
        VoiceParams p;
        p.position = position;
        p.spatialBlend = blend;
        p.volume = volume;
        return p;
    }

    // Owned through a pointer so that the AudioSystem test can move it out; after that the
    // fixture's pointer is null and Render must not be called.
    std::unique_ptr<OpenAlAudioDevice> device;
};

TEST_F(LoopbackTest, AVoiceSoundsUntilStopped) {
    // Silence before any voice starts shows that the sound measured next comes from the voice.
    EXPECT_LT(Render(0.05f).total(), 1e-4f);
    VoiceId v = device->Start(Hum(), {});
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_GT(Render(0.1f).total(), 0.1f);
    device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(v));
    Render(0.02f);  // the mixer's fade-out
    EXPECT_LT(Render(0.05f).total(), 1e-4f);
}

// Listener at the origin facing +Z: +X is to its right.
TEST_F(LoopbackTest, PositionedVoicesComeFromTheirSideAndFlatOnesFromTheMiddle) {
    struct Case {
        const char* what;
        Vec3 position;
        float blend;
        int channels;
        int louder;  // -1 left, 1 right, 0 both alike
    } cases[] = {
        {"right, positioned", {5, 0, 0}, 1, 1, 1},
        {"left, positioned", {-5, 0, 0}, 1, 1, -1},
        {"right, flat", {5, 0, 0}, 0, 1, 0},
        {"right, half positioned", {5, 0, 0}, 0.5f, 1, 1},
        {"right, positioned stereo clip", {5, 0, 0}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        VoiceId v = device->Start(Hum(2, c.channels), At(c.position, c.blend));
        // The first stretch is discarded so the measurement covers the settled mix, and the short
        // render after Stop lets this voice fade before the next case.
        Render(0.05f);
        Energy e = Render(0.1f);
        device->Stop(v);
        Render(0.02f);
        // Must come before the division below, since a silent voice would make the total zero.
        ASSERT_GT(e.total(), 0.01f) << c.what;
        // Runs from -1 (all left) to 1 (all right): left 0.1 and right 0.3 give 0.2 / 0.4 = 0.5.
        float balance = (e.right - e.left) / e.total();
        if (c.louder == 0) {
            EXPECT_NEAR(balance, 0, 0.05f) << c.what;
        } else {
            // Multiplying by the expected side folds both directions into one test: a balance of
            // -0.5 with louder -1 becomes 0.5.
            EXPECT_GT(balance * static_cast<float>(c.louder), 0.2f) << c.what;
        }
    }
}

TEST_F(LoopbackTest, TheListenerTurningSwapsTheSides) {
    VoiceId v = device->Start(Hum(), At({5, 0, 0}, 1));
    Render(0.05f);
    Energy facing = Render(0.1f);
    // Turned around (facing -Z) the voice at +X is on the left.
    device->SetListener({}, Quat::Euler(0, 180, 0));
    // The same voice plays on through the turn, so the sound mixed during the change is thrown
    // away.
    Render(0.05f);
    Energy turned = Render(0.1f);
    device->Stop(v);
    EXPECT_GT(facing.right, facing.left);
    EXPECT_GT(turned.left, turned.right);
}

TEST_F(LoopbackTest, VolumeAndDistanceSetTheLevel) {
    // Starts a fresh voice for each setting and lets it fade out after, so no level includes the
    // one before.
    auto level = [&](VoiceParams p) {
        VoiceId v = device->Start(Hum(), p);
        Render(0.05f);
        float e = Render(0.1f).total();
        device->Stop(v);
        Render(0.02f);
        return e;
    };
    float full = level(At({}, 0, 1));
    float half = level(At({}, 0, 0.5f));
    float none = level(At({}, 0, 0));
    // Compared as a ratio, so the check does not depend on how loud the clip itself is.
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    EXPECT_LT(none, 1e-4f);
    float near = level(At({0, 0, 3}, 1));
    float far = level(At({0, 0, 30}, 1));
    // Ten times the distance must leave under 30 percent: a near level of 0.4 allows at most 0.12.
    EXPECT_LT(far, near * 0.3f);
}

TEST_F(LoopbackTest, PitchZeroAndPauseHoldTheVoiceWhereItIs) {
    VoiceParams p;
    VoiceId v = device->Start(Hum(), p);
    Render(0.2f);
    float t0 = device->PlaybackTime(v);
    EXPECT_GT(t0, 0.1f);

    p.pitch = 0;
    device->Update(v, p);
    // No fade is rendered away first, so the limit is looser than the 1e-4 used for silence
    // elsewhere.
    EXPECT_LT(Render(0.1f).total(), 0.02f);
    // A tenth of a second was mixed, but the position may drift by at most 0.03 s.
    EXPECT_NEAR(device->PlaybackTime(v), t0, 0.03f);
    EXPECT_TRUE(device->IsPlaying(v)) << "held, not finished";

    // Paused by the caller as well, a returning pitch does not resume it.
    device->SetPaused(v, true);
    p.pitch = 1;
    device->Update(v, p);
    Render(0.1f);
    EXPECT_NEAR(device->PlaybackTime(v), t0, 0.03f);
    device->SetPaused(v, false);
    // Both holds are gone now, the zero pitch and the pause, so the position has to move again.
    Render(0.2f);
    EXPECT_GT(device->PlaybackTime(v), t0 + 0.1f);

    p.pitch = 2;
    device->Update(v, p);
    float t1 = device->PlaybackTime(v);
    Render(0.2f);
    // Twice the pitch uses up the clip twice as fast: 0.2 s of mixing covers 0.4 s of it. The
    // two-second clip is long enough not to end during the test.
    EXPECT_NEAR(device->PlaybackTime(v) - t1, 0.4f, 0.06f);
}

TEST_F(LoopbackTest, OneShotsEndAndLoopsGoOn) {
    VoiceParams once;
    VoiceParams loop;
    loop.loop = true;
    VoiceId a = device->Start(AudioClip::Tone("Click", 1000, 0.05f, 0.5f, kRate), once);
    VoiceId b = device->Start(AudioClip::Tone("Engine", 100, 0.05f, 0.5f, kRate), loop);
    // Four times the length of either clip, so the one-shot has run out and the loop has wrapped.
    Render(0.2f);
    device->Advance(0.2f);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    // The finished one-shot no longer counts as a voice, and its old id reads as time 0 below.
    EXPECT_EQ(device->voiceCount(), 1u);
    EXPECT_EQ(device->PlaybackTime(a), 0.0f);
}

// A pool of four sources, all busy: who gets the next one.
TEST_F(LoopbackTest, AFullPoolGivesWayToMoreImportantVoices) {
    struct Case {
        const char* what;
        bool loops;           // the four playing voices
        int playingPriority;  // theirs
        int newPriority;
        bool newPlays;
        int victim;  // the playing voice that lost its source, -1 for none
    } cases[] = {
        {"less important newcomer is dropped", true, 128, 200, false, -1},
        {"more important newcomer takes the oldest", true, 128, 10, true, 0},
        {"equal priority loops are kept", true, 128, 128, false, -1},
        {"equal priority one-shots give way, oldest first", false, 128, 128, true, 0},
    };
    // The table assumes four voices fill the pool; with more sources no newcomer would need to
    // take one.
    ASSERT_EQ(device->sourceCount(), 4u);
    for (const Case& c : cases) {
        std::vector<VoiceId> playing;
        // Started in order, so index 0 is the oldest, which is the victim the table names.
        for (int i = 0; i < 4; ++i) {
            VoiceParams p;
            p.loop = c.loops;
            p.priority = c.playingPriority;
            playing.push_back(device->Start(Hum(), p));
        }
        VoiceParams p;
        p.priority = c.newPriority;
        VoiceId newcomer = device->Start(Hum(), p);
        EXPECT_EQ(device->IsPlaying(newcomer), c.newPlays) << c.what;
        for (int i = 0; i < 4; ++i) {
            // With a victim of -1 the comparison is true for each index, so all four must still
            // play.
            EXPECT_EQ(device->IsPlaying(playing[static_cast<size_t>(i)]), i != c.victim)
                << c.what << ", voice " << i;
        }
        // The list includes the voice that lost its source, so Stop must also accept an id that is
        // no longer playing.
        for (VoiceId v : playing) {
            device->Stop(v);
        }
        device->Stop(newcomer);
        EXPECT_EQ(device->voiceCount(), 0u) << c.what;
    }
    // The least important of mixed priorities goes first.
    std::vector<VoiceId> mixed;
    // A lower number is more important. The newcomer's 128 beats both 250 and 200, and 250 at
    // index 1 loses its source although index 0 is older.
    for (int priority : {50, 250, 100, 200}) {
        VoiceParams p;
        p.priority = priority;
        p.loop = true;
        mixed.push_back(device->Start(Hum(), p));
    }
    VoiceParams p;
    p.priority = 128;
    EXPECT_TRUE(device->IsPlaying(device->Start(Hum(), p)));
    EXPECT_FALSE(device->IsPlaying(mixed[1]));
    EXPECT_TRUE(device->IsPlaying(mixed[3]));
}

TEST_F(LoopbackTest, TheAudioSystemDrivesItWithTheMasterVolume) {
    Engine engine;
    // SetUp has already opened this device. The move empties the fixture's pointer, so the test
    // keeps a reference to reach the loopback calls.
    auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    auto& loopback = static_cast<OpenAlAudioDevice&>(audio.device());
    ASSERT_FALSE(audio.silent());
    SceneObject& ears = CreateObject("Ears");
    ears.AddComponent<AudioListener>();
    SceneObject& tractor = CreateObject("Tractor");
    auto& source = tractor.AddComponent<AudioSource>();
    source.clip = Hum();
    source.loop = true;
    source.Play();
    engine.RunFrames(2);

    auto level = [&] {
        // 4410 frames are a tenth of a second. Unlike Render, this gives one level over both
        // channels together.
        std::vector<float> buffer(4410 * 2);
        loopback.RenderLoopback(buffer.data(), 4410);
        float sum = 0;
        for (float s : buffer) {
            sum += s * s;
        }
        return std::sqrt(sum / static_cast<float>(buffer.size()));
    };
    level();
    EXPECT_GT(level(), 0.05f);
    AudioListener::volume = 0;
    // The new volume is set on the listener class; a frame has to run before the level is measured
    // again.
    engine.RunFrames(1);
    level();
    EXPECT_LT(level(), 1e-4f);
    // The volume is static and outlives this test, so it is put back for the tests that follow.
    AudioListener::volume = 1;
}

}  // namespace
}  // namespace furrow
