// Sources, one-shots, the master volume and voices reaching the device.

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Plays sounds through an AudioSystem whose device records voices instead of sounding them.
// AudioSource calls start voices at once; stepping the engine then advances them and passes on
// changed volume, pitch and listener pose. A voice record keeps the settings it began with in
// atStart and the latest ones in current, so tests can tell the two apart. Records stay after a
// voice ends, marked finished if it ran out or stopped if it was cut off. Tests of a failing or
// absent device build their own engine.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto device = std::make_unique<RecordingAudioDevice>();
        // Taken before the move, since the system then owns the device. The pointer is good for as
        // long as the engine keeps that system.
        rec = device.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }

    AudioSource& MakeSource(const char* name = "Speaker") {
        return CreateObject(name).AddComponent<AudioSource>();
    }

    // Expects exactly one voice of the clip since the test began. A mismatch is recorded without
    // ending the test, so the static empty record gives callers a valid reference even when there
    // is no voice.
    const VoiceRecord& Only(const std::string& clipName) {
        auto v = rec->VoicesOf(clipName);
        EXPECT_EQ(v.size(), 1u) << clipName;
        static const VoiceRecord none;
        return v.empty() ? none : *v.back();
    }

    Engine engine;
    RecordingAudioDevice* rec = nullptr;
    // The tests' waiting times are built on these lengths: 0.3 s outlasts the click but not the
    // chime.
    std::shared_ptr<AudioClip> click = AudioClip::Tone("Button", 880, 0.25f);
    std::shared_ptr<AudioClip> chime = AudioClip::Tone("TaskComplete", 660, 0.5f);
};

TEST_F(AudioTest, OneShotReachesTheDeviceWithItsEffectiveVolumeAndPitch) {
    // The expected volume is volume × scale × master, or 0 when muted: 0.8 × 0.5 × 0.5 = 0.2. In
    // the last row the plain product would be 6, but it comes out as 1.
    struct Case {
        const char* what;
        float volume, scale, master;
        bool mute;
        float expected;
    } cases[] = {
        {"plain", 1, 1, 1, false, 1},
        {"source volume and scale", 0.8f, 0.5f, 1, false, 0.4f},
        {"master volume on top", 0.8f, 0.5f, 0.5f, false, 0.2f},
        {"muted", 1, 1, 1, true, 0},
        {"out of range values clamp", 3, 1, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& s = MakeSource();
        s.volume = c.volume;
        s.mute = c.mute;
        s.pitch = 0.3f;
        s.spatialBlend = 1;
        s.priority = 40;
        s.transform().SetPosition({1, 2, 3});
        // A static shared by all sources. Adding a new AudioSystem sets it back to 1, so a value
        // left here does not reach the next test.
        AudioListener::volume = c.master;
        // Voices of earlier cases are still listed, so the check is on growth by one and the
        // newest record is at the back.
        size_t before = rec->voices().size();
        s.PlayOneShot(click, c.scale);
        ASSERT_EQ(rec->voices().size(), before + 1);
        const VoiceRecord& v = rec->voices().back();
        EXPECT_EQ(v.clipName, "Button");
        EXPECT_NEAR(v.atStart.volume, c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(v.atStart.pitch, 0.3f);
        EXPECT_FALSE(v.atStart.loop) << "one-shots never loop";
        EXPECT_FLOAT_EQ(v.atStart.spatialBlend, 1);
        EXPECT_EQ(v.atStart.position, (Vec3{1, 2, 3}));
        EXPECT_EQ(v.atStart.priority, 40);
    }
}

TEST_F(AudioTest, OneShotsOnOneSourceMixAndEndOnTheirOwn) {
    AudioSource& s = MakeSource();
    s.PlayOneShot(click);
    s.PlayOneShot(chime);
    s.PlayOneShot(click, 0.5f);
    EXPECT_EQ(rec->playingCount(), 3u);
    EXPECT_TRUE(s.isPlaying());

    engine.RunRealSeconds(0.3f);
    EXPECT_EQ(rec->playingCount(), 1u) << "the short clicks have ended, the chime plays on";
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(Only("TaskComplete").playing());

    // 0.6 s in total, past the chime's 0.5 s.
    engine.RunRealSeconds(0.3f);
    EXPECT_FALSE(s.isPlaying());
    for (const VoiceRecord& v : rec->voices()) {
        EXPECT_TRUE(v.finished);
        EXPECT_FALSE(v.stopped);
    }
    // The system lets go of ended voices, while the device's records remain for the checks above.
    EXPECT_EQ(engine.GetSystem<AudioSystem>()->voiceCount(), 0u) << "ended voices are dropped";
}

TEST_F(AudioTest, MasterVolumeZeroSilencesEverythingThatPlays) {
    AudioSource& music = MakeSource("Background Music");
    music.clip = chime;
    music.loop = true;
    music.volume = 0.5f;
    music.Play();
    engine.Step(kFrame);
    EXPECT_EQ(rec->audibleCount(), 1u);

    AudioListener::volume = 0;
    // Started after the change, so its very first volume is already 0; the music has to wait for
    // the next step to follow.
    MakeSource().PlayOneShot(click);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Only("Button").atStart.volume, 0);
    EXPECT_FLOAT_EQ(Only("TaskComplete").current.volume, 0) << "playing voices follow";
    EXPECT_EQ(rec->audibleCount(), 0u);
    // A silent voice keeps its place in the clip, so it can be heard again when the volume
    // returns.
    EXPECT_EQ(rec->playingCount(), 2u) << "silenced, not stopped";

    AudioListener::volume = 1;
    engine.Step(kFrame);
    // The source's own 0.5 × the master's 1.
    EXPECT_FLOAT_EQ(Only("TaskComplete").current.volume, 0.5f);
}

TEST_F(AudioTest, LoopingClipKeepsPlayingUntilStopped) {
    AudioSource& s = MakeSource();
    s.clip = click;
    s.loop = true;
    s.Play();
    engine.RunRealSeconds(1.1f);  // over four times the clip's length
    EXPECT_TRUE(s.isPlaying());
    // Finding one record also shows that looping reuses the voice instead of starting another for
    // each round.
    const VoiceRecord& v = Only("Button");
    EXPECT_TRUE(v.atStart.loop);
    EXPECT_TRUE(v.playing());
    // The position wraps at the clip's end: 1.1 s is four rounds of 0.25 s and about 0.1 s more.
    EXPECT_LT(s.time(), click->length());
    EXPECT_GT(s.time(), 0);

    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Only("Button").stopped);
}

TEST_F(AudioTest, ClipEndsAfterItsLength) {
    AudioSource& s = MakeSource();
    s.clip = chime;
    s.Play();
    engine.RunRealSeconds(0.45f);
    EXPECT_TRUE(s.isPlaying());
    // The position moves in whole frames, hence the tolerance of one frame.
    EXPECT_NEAR(s.time(), 0.45f, kFrame);
    engine.RunRealSeconds(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Only("TaskComplete").finished);
}

TEST_F(AudioTest, PlayRestartsTheOwnClipButLeavesOneShots) {
    AudioSource& s = MakeSource();
    s.clip = chime;
    s.Play();
    s.PlayOneShot(click);
    // Moves the position off 0, so the check at the end can tell a restart from no change.
    engine.RunRealSeconds(0.1f);
    s.Play();
    auto chimes = rec->VoicesOf("TaskComplete");
    ASSERT_EQ(chimes.size(), 2u);
    // The second Play cuts off the first voice and starts a new one, so both are on record.
    EXPECT_TRUE(chimes[0]->stopped);
    EXPECT_TRUE(chimes[1]->playing());
    EXPECT_TRUE(Only("Button").playing());
    // time() follows the source's own clip, not the one-shot, which is already 0.1 s in.
    EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(AudioTest, PitchChangesReachPlayingVoicesAndScalePlayback) {
    // The game sets the effects' pitch to the time scale every frame.
    AudioSource& s = MakeSource();
    s.clip = chime;
    s.Play();
    s.PlayOneShot(click);
    s.pitch = 0.5f;
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Only("TaskComplete").current.pitch, 0.5f);
    EXPECT_FLOAT_EQ(Only("Button").current.pitch, 0.5f);

    // 0.6 s at half speed covers 0.3 s of the chime; at full speed its 0.5 s would be over. The
    // extra frame of tolerance allows for the step taken above.
    engine.RunRealSeconds(0.6f);
    EXPECT_TRUE(s.isPlaying()) << "at half speed the chime lasts a second";
    EXPECT_NEAR(s.time(), 0.3f, 2 * kFrame);

    s.pitch = 0;  // paused game
    // Lets the zero pitch reach the voices before the position is noted.
    engine.Step(kFrame);
    float held = s.time();
    engine.RunRealSeconds(2.0f);
    EXPECT_FLOAT_EQ(s.time(), held);
    // Zero pitch freezes the position without ending or pausing the voice, though the device no
    // longer counts it as audible.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(rec->audibleCount(), 0u);
}

TEST_F(AudioTest, PauseHoldsAndUnPauseResumes) {
    AudioSource& s = MakeSource();
    s.clip = chime;
    s.Play();
    engine.RunRealSeconds(0.2f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    float at = s.time();
    engine.RunRealSeconds(1.0f);
    // Unlike zero pitch, Pause makes isPlaying false, but the position is held in the same way.
    EXPECT_FLOAT_EQ(s.time(), at);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    // 0.2 s before the pause and 0.4 s after it exceed the chime's 0.5 s; the paused second does
    // not count.
    engine.RunRealSeconds(0.4f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayClipAtPointUsesATemporaryObjectGoneAfterTheClip) {
    AudioSource& tmp = AudioSource::PlayClipAtPoint(chime, {4, 0, -2}, 0.7f);
    EXPECT_EQ(tmp.name(), "One shot audio");
    const VoiceRecord& v = Only("TaskComplete");
    EXPECT_FLOAT_EQ(v.atStart.spatialBlend, 1);
    EXPECT_FLOAT_EQ(v.atStart.volume, 0.7f);
    EXPECT_EQ(v.atStart.position, (Vec3{4, 0, -2}));

    engine.RunRealSeconds(0.4f);
    EXPECT_NE(FindObject("One shot audio"), nullptr);
    // The object is destroyed once its clip ends, so tmp must not be used from here on; the checks
    // look it up by name instead.
    engine.RunRealSeconds(0.2f);
    EXPECT_EQ(FindObject("One shot audio"), nullptr);
    EXPECT_FALSE(Only("TaskComplete").playing());
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
    AudioSource& a = MakeSource("A");
    a.PlayOneShot(chime);
    a.SetEnabled(false);
    // Disabling cuts the voice off at once, with no engine step between.
    EXPECT_TRUE(Only("TaskComplete").stopped);

    AudioSource& b = MakeSource("B");
    b.clip = click;
    b.loop = true;
    b.Play();
    Destroy(b.object());
    // Destruction is given a step to take effect before the voice is checked. b must not be used
    // after it.
    engine.Step(kFrame);
    EXPECT_TRUE(Only("Button").stopped);
    EXPECT_EQ(rec->playingCount(), 0u);
}

TEST_F(AudioTest, ClonesOfAPlayOnAwakeTemplatePlayWhenActivated) {
    SceneObject& tmpl = CreateObject("Engine Hum");
    // Deactivated before the source is added, so the template itself does not start playing on
    // awake.
    tmpl.SetActive(false);
    auto& src = tmpl.AddComponent<AudioSource>();
    src.clip = click;
    src.loop = true;
    SceneObject& copy = Clone(tmpl);
    // The copy is inactive like its template, so cloning alone starts nothing.
    EXPECT_EQ(rec->voices().size(), 0u);
    copy.SetActive(true);
    EXPECT_TRUE(copy.GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(src.isPlaying()) << "the template's own source is not the clone's";
}

TEST_F(AudioTest, PlayingADisabledSourceWarnsAndDoesNothing) {
    AudioSource& s = MakeSource();
    s.clip = click;
    // The source itself stays enabled; an inactive object is enough to keep it from playing.
    s.object().SetActive(false);
    LogCapture log;
    s.Play();
    s.PlayOneShot(click);
    EXPECT_EQ(rec->voices().size(), 0u);
    // One warning for each refused call, Play and PlayOneShot alike.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
}

TEST_F(AudioTest, TheListenerPoseReachesTheDevice) {
    SceneObject& ears = CreateObject("Main Camera");
    ears.AddComponent<AudioListener>();
    ears.transform().SetPosition({3, 4, 5});
    ears.transform().SetRotation(Quat::Euler(0, 90, 0));
    engine.Step(kFrame);
    EXPECT_EQ(rec->listenerPosition(), (Vec3{3, 4, 5}));
    // Compared by angle, because rounding or a flipped sign can change the components of a
    // quaternion that still gives the same rotation.
    EXPECT_LT(Angle(rec->listenerRotation(), Quat::Euler(0, 90, 0)), 0.01f);

    LogCapture log;
    CreateObject("Second").AddComponent<AudioListener>();
    engine.RunFrames(3);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u) << "said once, not every frame";
    EXPECT_EQ(rec->listenerPosition(), (Vec3{3, 4, 5})) << "the first listener is used";
}

// Records like its base but refuses to open, which makes the system fall back to another device.
// Its name is what the logged message must quote.
class UnopenableDevice : public RecordingAudioDevice {
public:
    std::string name() const override { return "speakers"; }
    bool Open() override { return false; }
};

TEST(AudioSystemSetup, AFailedDeviceLeavesTheGameRunningSilently) {
    Engine engine;
    // Must exist before AddSystem, because the device is opened and the failure logged during that
    // call.
    LogCapture log;
    auto& sys =
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<UnopenableDevice>()));
    EXPECT_TRUE(sys.silent());
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "[audio] cannot open the audio device \"speakers\"; playing silently"}));
    // The device that failed has been replaced, so sources still have something to play into.
    EXPECT_EQ(sys.device().name(), "headless");

    auto& s = CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = AudioClip::Tone("Typing", 440, 0.1f);
    s.Play();
    EXPECT_TRUE(s.isPlaying()) << "playback state still advances without sound";
    engine.RunRealSeconds(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSystemSetup, SessionStartsAtFullMasterVolume) {
    // Set to 0 first, so the check cannot pass on a value that was 1 already.
    AudioListener::volume = 0;
    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>());
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
}

TEST(AudioClipTest, FormatsAndLength) {
    // 0.5 s at 8000 frames per second gives 4000 frames; the second 0.5 is the peak level measured
    // below.
    auto tone = AudioClip::Tone("Typing", 440, 0.5f, 0.5f, 8000);
    EXPECT_EQ(tone->frames(), 4000u);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    float peak = 0;
    for (float s : tone->samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(tone->samples().front(), 0) << "fades in without a click";

    // Samples of the two channels alternate, so four values make two frames. Dividing by 32768
    // turns 16384 into 0.5 and -32768 into exactly -1.
    auto stereo = AudioClip::FromInt16("pcm", 22050, 2, {0, 16384, -32768, 32767});
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(stereo->samples()[2], -1.0f);
    EXPECT_NEAR(stereo->length(), 2.0f / 22050, 1e-9f);

    LogCapture log;
    // A sample rate of 0 gives an empty clip and one warning, although two samples are passed in.
    AudioClip broken("broken", 0, 1, {0.1f, 0.2f});
    EXPECT_EQ(broken.frames(), 0u);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST(AudioWithoutSystem, PlayingWarnsOnceAndNothingBreaks) {
    Engine engine;
    auto& s = CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = AudioClip::Tone("Button", 440, 0.1f);
    LogCapture log;
    s.Play();
    // A second attempt adds no second warning, unlike a disabled source, which warns on every
    // call.
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"[audio] no audio system; \"Speaker\" cannot play"}));
}

}  // namespace
}  // namespace furrow
