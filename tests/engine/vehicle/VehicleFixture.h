/*
 * Supplies the vehicle tests with an engine that has input and vehicle systems, plus helpers to
 * create vehicles, push controls and step time. A test makes its vehicles, sets the controls, runs
 * frames and reads the controllers; controls last until they are set again.
 */
#pragma once
// An engine with input and vehicles; tests push the driving axes and step frames.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "tests/TestSupport.h"

namespace furrow::test {

class VehicleFixture : public ::testing::Test {
protected:
    // Declared first because the two references below are initialized from it, in declaration
    // order.
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    VehicleSystem& vehicles = engine.AddSystem(std::make_unique<VehicleSystem>());

    VehicleController& MakeVehicle(const std::string& name, Vec3 position = {}, float yaw = 0,
                                   bool driven = true) {
        SceneObject& o = engine.scenes().active().CreateObject(name);
        o.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        auto& v = o.AddComponent<VehicleController>();
        v.canControl = driven;
        return v;
    }

    // Writes all three inputs on each call, so leaving out steer or brake releases them.
    void Controls(float throttle, float steer = 0, bool brake = false) {
        feed.SetAxis("Vertical", InputSources::Script, throttle);
        feed.SetAxis("Horizontal", InputSources::Script, steer);
        feed.SetButton("Brake", InputSources::Script, brake);
    }

    int FramesFor(float seconds) const { return static_cast<int>(std::lround(seconds / kFrame)); }
    void Run(float seconds) { engine.RunFrames(FramesFor(seconds), kFrame); }
};

// b − a wrapped into (−180, 180].
inline float AngleDelta(float a, float b) {
    // fmod keeps the sign of its first argument and stays within 360, so one correction is enough:
    // from 350 to 10 gives -340, then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

}  // namespace furrow::test
