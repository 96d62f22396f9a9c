// The steering choice in play: drag leaves steering to the joystick and keys, tilt steers
// from the tilt axis, and tilt without a sensor stays on drag.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/TiltSteering.h"
#include "game/frontend/UI_Handler.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using furrow::test::kFrame;

constexpr InputSourceId kSensor = 90;

// The cases of a test run on one engine and one preference store, so the choice, sensor flag and
// axis values set by one step are still there at the next.
class TiltSteeringTest : public ::testing::Test {
protected:
    TiltSteeringTest() {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        CreateObject("Controls").AddComponent<TiltSteering>();
    }
    // Reads the axis after two whole frames, so a test sees the settled value rather than one
    // caught midway through a change.
    float SteerAfterAFrame() {
        engine.Step(kFrame);
        engine.Step(kFrame);
        return Input::GetAxis("Horizontal");
    }

    // Declared before the engine, so it is destroyed after it; `store` only refers into it.
    furrow::test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    // Not owned: the engine holds the system.
    InputSystem* input = nullptr;
};

TEST_F(TiltSteeringTest, OnlyTiltWithASensorSteersFromTheTiltAxis) {
    struct Case {
        const char* name;
        int controlUsed;
        bool sensor;
        float expected;
    };
    // The tilt axis is fed 0.6 in all three cases, so a 0 comes from the choice or the sensor
    // flag. The last case follows one that steered, so it also shows 0.6 being dropped.
    for (const Case& c : {Case{"drag", 0, true, 0}, Case{"tilt", 1, true, 0.6f},
                          Case{"tilt without a sensor falls back to drag", 1, false, 0}}) {
        SCOPED_TRACE(c.name);
        store.SetInt("controlUsed", c.controlUsed);
        UI_Handler::tiltSensorAvailable = c.sensor;
        input->feed().SetAxis("Tilt", kSensor, 0.6f);
        EXPECT_FLOAT_EQ(SteerAfterAFrame(), c.expected);
    }
}

TEST_F(TiltSteeringTest, TheKeysStillSteerUnderTiltAndSwitchingBackLetsGo) {
    store.SetInt("controlUsed", 1);
    UI_Handler::tiltSensorAvailable = true;
    input->feed().SetAxis("Tilt", kSensor, 0.3f);
    input->feed().SetAxis("Horizontal", InputSources::Keyboard, -1);
    // A sum of the two would give -0.7.
    EXPECT_FLOAT_EQ(SteerAfterAFrame(), -1) << "the stronger push wins";
    input->feed().SetAxis("Horizontal", InputSources::Keyboard, 0);
    EXPECT_FLOAT_EQ(SteerAfterAFrame(), 0.3f);

    store.SetInt("controlUsed", 0);
    // The sensor still feeds 0.3 here.
    EXPECT_FLOAT_EQ(SteerAfterAFrame(), 0) << "drag again: tilt no longer holds the wheel";
}

}  // namespace
}  // namespace furrow
