// Named sound effects, background music and the sound setting, heard through the
// recording audio device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Plays effects and music through a recording device and checks which voices started and with what
// settings. MakeManager builds the audio object with its clips, sound button and label, then steps
// one frame so that its start work is done. Tests note the number of voices, call the manager and
// compare the clip names recorded since. The preferences, the time scale and the master volume are
// shared global state, so a test sets what it needs before the manager reads it.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        auto device = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the move, which leaves device empty. The audio system
        // owns the recorder from then on, so rec is usable only while the engine lives.
        rec = device.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }
    // The scene's audio object; the store must hold the settings before it is made.
    AudioManager& MakeManager(bool withMusic = true) {
        SceneObject& obj = CreateObject("Audio");
        // Inactive while it is being filled, so the manager already has its clips and UI
        // references when it is activated.
        obj.SetActive(false);
        obj.AddComponent<AudioSource>();
        auto& manager = obj.AddComponent<AudioManager>();
        // \"Button\" appears twice on purpose: a lookup that stopped at the first match would miss
        // ClickEcho.
        manager.gameSounds = {{"Button", click}, {"Typing", typing}, {"Button", clickEcho}};
        if (withMusic) {
            manager.backgroundMusic = music;
        }
        SceneObject& button = CreateObject("SoundButton");
        buttonImage = &button.AddComponent<Image>();
        manager.soundButton = &button;
        manager.soundOn = soundOn;
        manager.soundOff = soundOff;
        label = &CreateObject("SoundLabel").AddComponent<Text>();
        manager.soundText = label;
        obj.SetActive(true);
        // Activation alone does not start the manager; this frame does, and with it come the label
        // text and the music.
        engine.Step(kFrame);
        return manager;
    }

    // Names the clips of the voices from index since onward, in starting order. Take
    // rec->voices().size() before the action and pass it in, so that earlier sounds are left out.
    std::vector<std::string> Started(size_t since) const {
        std::vector<std::string> names;
        for (size_t i = since; i < rec->voices().size(); ++i) {
            names.push_back(rec->voices()[i].clipName);
        }
        return names;
    }

    // Returns the latest music voice, or null if none has started. The latest matters where one
    // test builds a manager twice, as the first manager's voice is still on record.
    const VoiceRecord* MusicVoice() const {
        auto v = rec->VoicesOf("Music");
        return v.empty() ? nullptr : v.back();
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    RecordingAudioDevice* rec = nullptr;
    std::shared_ptr<AudioClip> click = AudioClip::Tone("Click", 880, 0.25f);
    std::shared_ptr<AudioClip> clickEcho = AudioClip::Tone("ClickEcho", 440, 0.25f);
    std::shared_ptr<AudioClip> typing = AudioClip::Tone("Key", 1200, 0.25f);
    std::shared_ptr<AudioClip> music = AudioClip::Tone("Music", 220, 4.0f);
    SpritePtr soundOn = Sprite::Create("on", nullptr);
    SpritePtr soundOff = Sprite::Create("off", nullptr);
    Image* buttonImage = nullptr;
    Text* label = nullptr;
};

TEST_F(AudioManagerTest, EveryEntryWithTheNamePlaysAtOnce) {
    AudioManager& audio = MakeManager(false);
    struct Case {
        std::string name;
        std::vector<std::string> clips;
    } cases[] = {
        {"Button", {"Click", "ClickEcho"}},
        {"Typing", {"Key"}},
        {"button", {}},
        {"Nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = rec->voices().size();
        audio.PlaySound(c.name, true);
        EXPECT_EQ(Started(before), c.clips);
        for (size_t i = before; i < rec->voices().size(); ++i) {
            EXPECT_FLOAT_EQ(rec->voices()[i].atStart.spatialBlend, 0);
        }
    }

    size_t before = rec->voices().size();
    audio.PlayButtonSound();
    EXPECT_EQ(Started(before), (std::vector<std::string>{"Click", "ClickEcho"}));
    engine.Step(kFrame);
    // Three voices come from the cases above (Click, ClickEcho, Key) and two from the button
    // press. Their clips last 0.25 seconds, so all five still sound one frame later.
    EXPECT_EQ(rec->playingCount(), 5u) << "one-shots mix instead of cutting each other off";
}

TEST_F(AudioManagerTest, ClickBeforeTheFirstFrameIsNotLost) {
    SceneObject& obj = CreateObject("Audio");
    obj.SetActive(false);
    obj.AddComponent<AudioSource>();
    auto& audio = obj.AddComponent<AudioManager>();
    audio.gameSounds = {{"Button", click}};
    obj.SetActive(true);
    // Guards the premise: no frame has run since activation, so the click has to work without the
    // manager's start step.
    ASSERT_FALSE(audio.started());
    audio.PlayButtonSound();
    EXPECT_EQ(Started(0), (std::vector<std::string>{"Click"}));
}

TEST_F(AudioManagerTest, PositionedPlaybackAndClipsAtAPoint) {
    AudioManager& audio = MakeManager(false);
    size_t before = rec->voices().size();
    audio.PlaySound("Typing", false);
    ASSERT_EQ(Started(before).size(), 1u);
    // The flag passed to PlaySound picks the blend: true gives a flat sound (0), false a
    // positioned one (1).
    EXPECT_FLOAT_EQ(rec->voices().back().atStart.spatialBlend, 1);

    before = rec->voices().size();
    audio.PlaySoundAtLocation("Button", {5, 0, 2});
    ASSERT_EQ(Started(before), (std::vector<std::string>{"Click", "ClickEcho"}));
    for (size_t i = before; i < rec->voices().size(); ++i) {
        EXPECT_EQ(rec->voices()[i].atStart.position, (Vec3{5, 0, 2}));
        EXPECT_FLOAT_EQ(rec->voices()[i].atStart.spatialBlend, 1);
    }

    audio.PlayClip(music, {1, 2, 3}, 0.4f);
    SceneObject* oneShot = nullptr;
    // PlayClip returns nothing to hold on to, so its temporary object is found by the clip its
    // source carries.
    for (AudioSource* s : FindObjectsOfType<AudioSource>()) {
        if (s->clip == music) {
            oneShot = &s->object();
        }
    }
    ASSERT_NE(oneShot, nullptr);
    EXPECT_EQ(oneShot->name(), "One shot audio");
    EXPECT_EQ(oneShot->transform().position(), (Vec3{1, 2, 3}));
    const VoiceRecord& v = rec->voices().back();
    EXPECT_EQ(v.clipName, "Music");
    EXPECT_EQ(v.atStart.position, (Vec3{1, 2, 3}));
    EXPECT_NEAR(v.atStart.volume, 0.4f, 1e-6f);
    // A Ref can be asked whether its object still exists, which the raw pointer cannot once the
    // object is destroyed.
    Ref<SceneObject> held = oneShot;
    engine.RunRealSeconds(3.5f);
    EXPECT_TRUE(held.IsAlive()) << "removed before its clip ended";
    // The music clip lasts 4 seconds: at 3.5 the object must still be there, and at 3.5 + 0.6 =
    // 4.1 it must be gone.
    engine.RunRealSeconds(0.6f);
    EXPECT_FALSE(held.IsAlive());
}

TEST_F(AudioManagerTest, LoopedPlaybackRestartsOnlyOnceTheSourceFallsSilent) {
    AudioManager& audio = MakeManager(false);
    size_t before = rec->voices().size();
    for (int frame = 0; frame < 10; ++frame) {
        audio.PlaySoundLoop("Button", true);
        engine.Step(kFrame);
    }
    // Both \"Button\" entries share one source. Click starts first and makes it busy, so ClickEcho
    // is passed over on every call.
    EXPECT_EQ(Started(before), (std::vector<std::string>{"Click"}))
        << "the second entry waits, and nothing stacks while the first plays";
    for (int frame = 0; frame < 12; ++frame) {
        audio.PlaySoundLoop("Button", true);
        engine.Step(kFrame);
    }
    // The 0.25-second Click ends during these twelve frames, and the next call starts it again.
    // Click wins once more because it comes first in gameSounds.
    EXPECT_EQ(Started(before), (std::vector<std::string>{"Click", "Click"}));
}

TEST_F(AudioManagerTest, MusicStartsLoopingFlatAtItsVolume) {
    AudioManager& audio = MakeManager();
    SceneObject* holder = FindObject("Background Music");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(audio.BGMusic.Get(), holder);
    ASSERT_TRUE(audio.BGsource);
    EXPECT_EQ(audio.BGsource->priority, 150);
    const VoiceRecord* voice = MusicVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->current.loop);
    EXPECT_FLOAT_EQ(voice->current.spatialBlend, 0);
    EXPECT_NEAR(voice->current.volume, 0.5f, 1e-6f);
    EXPECT_EQ(audio.AttachedSource.Get(), audio.GetComponent<AudioSource>());
}

TEST_F(AudioManagerTest, WithoutMusicNoMusicObjectIsMade) {
    AudioManager& audio = MakeManager(false);
    // Several frames are run so that music created later than the first one would be noticed too.
    engine.RunFrames(3);
    EXPECT_EQ(FindObject("Background Music"), nullptr);
    EXPECT_TRUE(audio.BGMusic.IsEmpty());
}

TEST_F(AudioManagerTest, SoundOffSilencesButtonsAndMusicButNotDirectPlay) {
    // 2 is never written by the game, but anything non-zero means off here.
    for (int status : {1, 2}) {
        SCOPED_TRACE(status);
        Prefs::SetInt("soundStatus", status);
        AudioManager& audio = MakeManager();
        EXPECT_EQ(label->text, "Sounds : Off");
        EXPECT_EQ(buttonImage->sprite, soundOff);

        size_t before = rec->voices().size();
        audio.PlayButtonSound();
        audio.PlayButtonSound("TaskComplete");
        // \"Typing\" has a clip, so its silence comes from the setting and not from a missing
        // entry; PlaySound below plays the same name.
        audio.PlayButtonSound("Typing");
        EXPECT_TRUE(Started(before).empty());
        audio.PlaySound("Typing", true);
        EXPECT_EQ(Started(before), (std::vector<std::string>{"Key"}));

        engine.Step(kFrame);
        ASSERT_NE(MusicVoice(), nullptr);
        // The music voice exists but is held at volume 0, which is why it can return to 0.5 one
        // frame after the setting changes.
        EXPECT_EQ(MusicVoice()->current.volume, 0.0f);

        Prefs::SetInt("soundStatus", 0);
        engine.Step(kFrame);
        EXPECT_NEAR(MusicVoice()->current.volume, 0.5f, 1e-6f) << "music comes back with sound";
        Destroy(audio.object());
        // The music sits on an object of its own and needs its own Destroy. It is reached through
        // audio, so this has to come before the step that removes the manager.
        Destroy(*audio.BGMusic);
        engine.Step(kFrame);
    }
}

TEST_F(AudioManagerTest, SoundOnShowsItsLabelAndButton) {
    MakeManager();
    EXPECT_EQ(label->text, "Sounds : On");
    EXPECT_EQ(buttonImage->sprite, soundOn);
}

TEST_F(AudioManagerTest, ToggleSoundFlipsTheSettingImageAndMasterVolume) {
    AudioManager& audio = MakeManager();
    audio.ToggleSound();
    // No frame runs between the toggle and these checks: the setting, the image and the master
    // volume change within the call itself.
    EXPECT_EQ(Prefs::GetInt("soundStatus"), 1);
    EXPECT_EQ(buttonImage->sprite, soundOff);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    audio.ToggleSound();
    EXPECT_EQ(Prefs::GetInt("soundStatus"), 0);
    EXPECT_EQ(buttonImage->sprite, soundOn);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(label->text, "Sounds : On") << "the label keeps the text it got on start";
}

TEST_F(AudioManagerTest, EffectsPitchFollowsTheTimeScale) {
    AudioManager& audio = MakeManager(false);
    for (float scale : {1.0f, 0.3f, 0.05f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        // Lets a frame pass under the new scale before the sound is played. At scale 0 the voice
        // still starts, with a pitch of 0.
        engine.Step(kFrame);
        size_t before = rec->voices().size();
        audio.PlaySound("Typing", true);
        ASSERT_EQ(Started(before).size(), 1u);
        EXPECT_FLOAT_EQ(rec->voices().back().atStart.pitch, scale);
    }
}

TEST_F(AudioManagerTest, MasterVolumeComesFromTheStoredSoundLevel) {
    struct Case {
        const char* what;
        bool stored;
        float value;
        float expected;
    } cases[] = {
        {"never stored", false, 0, 1.0f},
        {"stored quarter", true, 0.25f, 0.25f},
        {"stored silence", true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore fresh;
        Prefs::SetStore(&fresh);
        if (c.stored) {
            Prefs::SetFloat("Sound", c.value);
        }
        // 0.7 matches none of the expected values, so a case passes only if the manager really
        // writes the master volume.
        AudioListener::volume = 0.7f;
        MakeManager(false);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.expected);
        // Puts the fixture's store back before fresh goes out of scope at the end of this pass.
        Prefs::SetStore(&prefs.store);
    }
}

}  // namespace
}  // namespace furrow
