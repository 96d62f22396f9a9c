// The engine hum of a vehicle and the work loop of a machine, heard through the recording
// audio device: the hum follows the revs and who drives, both obey the sound setting and the
// time scale, and the work loop plays exactly while its object is shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/audio/MachineWorkSound.h"
#include "game/audio/VehicleEngineSound.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;
constexpr float kClipSeconds = 30;

class MachineSoundTest : public ::testing::Test {
protected:
    MachineSoundTest() {
        engine.AddSystem(std::make_unique<InputSystem>());
        engine.AddSystem(std::make_unique<VehicleSystem>());
        auto device = std::make_unique<RecordingAudioDevice>();
        rec = device.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }
    ~MachineSoundTest() override { Time::timeScale = 1; }

    // Put together as the farm builds a vehicle: the sound ahead of its looping source. The
    // clip is named after the object, so each voice tells whose it is; it is long enough
    // that no test sees it wrap.
    VehicleEngineSound& Vehicle(const std::string& name, bool driven) {
        SceneObject& obj = CreateObject(name);
        obj.SetActive(false);
        obj.AddComponent<VehicleController>().canControl = driven;
        auto& sound = obj.AddComponent<VehicleEngineSound>();
        obj.AddComponent<AudioSource>().clip = AudioClip::Tone(name, 90, kClipSeconds, 0.5f, 8000);
        obj.SetActive(true);
        return sound;
    }
    // A working part as the farm builds one, shown or not.
    SceneObject& WorkingPart(const std::string& name, bool shown, SceneObject* parent = nullptr) {
        SceneObject& obj = CreateObject(name, parent ? &parent->transform() : nullptr);
        obj.SetActive(false);
        obj.AddComponent<MachineWorkSound>();
        auto& source = obj.AddComponent<AudioSource>();
        source.clip = AudioClip::Tone(name, 180, kClipSeconds, 0.5f, 8000);
        source.loop = true;
        source.spatialBlend = 1;
        source.volume = 0.9f;
        obj.SetActive(shown);
        return obj;
    }

    const VoiceRecord& VoiceOf(const std::string& clip) const {
        auto voices = rec->VoicesOf(clip);
        EXPECT_EQ(voices.size(), 1u) << clip;
        static const VoiceRecord none;
        return voices.empty() ? none : *voices.back();
    }
    std::vector<const VoiceRecord*> Playing(const std::string& clip) const {
        std::vector<const VoiceRecord*> out;
        for (const VoiceRecord* v : rec->VoicesOf(clip)) {
            if (v->playing()) {
                out.push_back(v);
            }
        }
        return out;
    }
    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
    InputFeed& feed() { return InputSystem::Current()->feed(); }
    void Throttle(float value) { feed().SetAxis("Vertical", InputSources::Script, value); }
    void SetSoundOff(bool off) { Prefs::SetInt(Level_Manager::isSound_Disable, off ? 1 : 0); }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    RecordingAudioDevice* rec = nullptr;
};

TEST_F(MachineSoundTest, TheHumRisesWithTheThrottleGlidingAndFallsBackToIdle) {
    VehicleEngineSound& sound = Vehicle("Tractor", true);
    const VehicleController& car = *sound.GetComponent<VehicleController>();
    Step(2);
    const VoiceRecord& hum = VoiceOf("Tractor");
    ASSERT_TRUE(hum.playing());
    EXPECT_TRUE(hum.current.loop);
    EXPECT_NEAR(hum.current.pitch, sound.idlePitch, 1e-4f) << "an engine at rest idles";

    Throttle(1);
    Step();
    EXPECT_GT(hum.current.pitch, sound.idlePitch);
    EXPECT_LT(hum.current.pitch, sound.idlePitch + sound.rpmPitch * car.engineRpm())
        << "the pitch glides after the revs rather than jumping";
    float last = hum.current.pitch;
    for (int i = 0; i < 8 * 60; ++i) {
        Step();
        ASSERT_GE(hum.current.pitch, last - 1e-5f) << "frame " << i;
        last = hum.current.pitch;
    }
    EXPECT_GT(car.engineRpm(), 0.9f) << "at the governed top speed";
    EXPECT_NEAR(hum.current.pitch, sound.idlePitch + sound.rpmPitch * car.engineRpm(), 0.02f);

    Throttle(0);
    feed().SetButton("Brake", InputSources::Script, true);
    Step(8 * 60);
    EXPECT_NEAR(car.speed(), 0, 0.01f);
    EXPECT_NEAR(hum.current.pitch, sound.idlePitch, 0.02f);
}

TEST_F(MachineSoundTest, TheDrivenEngineIsLoudAndTheParkedOnesQuietWithAFadeOnTheSwitch) {
    VehicleEngineSound& a = Vehicle("A", true);
    VehicleEngineSound& b = Vehicle("B", false);
    Step(3 * 60);
    const VoiceRecord& humA = VoiceOf("A");
    const VoiceRecord& humB = VoiceOf("B");
    EXPECT_NEAR(humA.current.volume, a.drivenVolume, 1e-3f);
    EXPECT_NEAR(humB.current.volume, b.parkedVolume, 1e-3f);
    EXPECT_FLOAT_EQ(humA.current.spatialBlend, a.drivenSpatialBlend);
    EXPECT_FLOAT_EQ(humB.current.spatialBlend, 1);

    a.GetComponent<VehicleController>()->canControl = false;
    b.GetComponent<VehicleController>()->canControl = true;
    Step();
    EXPECT_GT(humA.current.volume, humB.current.volume) << "the switch fades, it does not cut";
    Step(3 * 60);
    EXPECT_NEAR(humA.current.volume, a.parkedVolume, 1e-3f);
    EXPECT_NEAR(humB.current.volume, b.drivenVolume, 1e-3f);
    EXPECT_EQ(rec->voicesStarted(), 2u) << "the loops ran on through the switch";
}

// With the sound switched off both loops start silent and stay so; switched on again they
// are heard where they are, without restarting.
TEST_F(MachineSoundTest, TheSoundSettingSilencesBothLoopsFromTheirFirstMoment) {
    SetSoundOff(true);
    Vehicle("Hum", true);
    WorkingPart("Work", true);
    const VoiceRecord& hum = VoiceOf("Hum");
    const VoiceRecord& work = VoiceOf("Work");
    for (const VoiceRecord* v : {&hum, &work}) {
        SCOPED_TRACE(v->clipName);
        EXPECT_EQ(v->atStart.volume, 0);
        Step(30);
        EXPECT_TRUE(v->playing());
        EXPECT_FALSE(v->audible());
    }

    SetSoundOff(false);
    Step(30);
    EXPECT_TRUE(hum.audible());
    EXPECT_TRUE(work.audible());
    EXPECT_FLOAT_EQ(work.current.volume, 0.9f);
    EXPECT_EQ(rec->voicesStarted(), 2u);
}

// Slow motion lowers both loops by the time scale; a pause holds them where they are, and
// the engine's own pitch stands still with the game however the throttle is held.
TEST_F(MachineSoundTest, TheTimeScaleScalesBothPitchesAndAPauseHoldsThem) {
    VehicleEngineSound& sound = Vehicle("Hum", true);
    WorkingPart("Work", true);
    Throttle(1);
    Step(60);
    const VoiceRecord& hum = VoiceOf("Hum");
    const VoiceRecord& work = VoiceOf("Work");
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        Step();
        const float enginePitch = sound.enginePitch();
        const float humTime = hum.time;
        const float workTime = work.time;
        EXPECT_FLOAT_EQ(hum.current.pitch, enginePitch * scale);
        EXPECT_FLOAT_EQ(work.current.pitch, scale);
        Step(30);
        if (scale == 0) {
            EXPECT_EQ(sound.enginePitch(), enginePitch);
            EXPECT_EQ(hum.time, humTime);
            EXPECT_EQ(work.time, workTime);
            EXPECT_TRUE(hum.playing() && work.playing()) << "held, not stopped";
            EXPECT_FALSE(hum.audible() || work.audible());
        } else {
            EXPECT_GT(hum.time, humTime);
            EXPECT_TRUE(hum.audible() && work.audible());
        }
    }
    Time::timeScale = 1;
    Step();
    EXPECT_TRUE(hum.audible() && work.audible()) << "they carry on after the pause";
}

// The loop needs no call of its own: showing its object, or the object above it, starts it
// and hiding either stops it.
TEST_F(MachineSoundTest, TheWorkLoopPlaysExactlyWhileItsPartIsShown) {
    SceneObject& mounted = CreateObject("Mounted");
    SceneObject& part = WorkingPart("Work", false, &mounted);
    Step();
    EXPECT_TRUE(rec->VoicesOf("Work").empty()) << "a hidden part is silent from the start";

    struct Case {
        const char* what;
        SceneObject* hidden;
    } cases[] = {{"the part itself", &part}, {"the machine it sits on", &mounted}};
    part.SetActive(true);
    Step();
    ASSERT_EQ(Playing("Work").size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hidden->SetActive(false);
        Step();
        EXPECT_TRUE(Playing("Work").empty());
        c.hidden->SetActive(true);
        Step();
        ASSERT_EQ(Playing("Work").size(), 1u);
        EXPECT_TRUE(Playing("Work").front()->current.loop);
        EXPECT_FLOAT_EQ(Playing("Work").front()->current.spatialBlend, 1);
    }
}

}  // namespace
}  // namespace furrow
