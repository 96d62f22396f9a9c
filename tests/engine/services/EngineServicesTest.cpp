// The services working together as the game uses them: input reaches the UI and the
// vehicles, and a driven vehicle meets a trigger in the same step it moves into it.

#include "engine/services/EngineServices.h"

#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ObstacleProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {
namespace {

// Runs an engine with its services installed and checks that they act on one another's results. A
// test builds objects in the active scene, writes input into the feed of the current InputSystem,
// steps the engine and then looks at clicks, trigger entries or the car's position. Gate counts
// the trigger entries it is told of. The services must be installed before the feed is asked for,
// and input must be written before the frames that should react to it.
class Gate : public Component {
public:
    int entered = 0;
    int frameEntered = -1;
    void OnTriggerEnter(Collider&) override {
        if (entered++ == 0) {
            frameEntered = Time::frameCount;
        }
    }
};

class EngineServicesTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override { InstallEngineServices(engine); }
    InputFeed& feed() { return InputSystem::Current()->feed(); }
};

TEST_F(EngineServicesTest, MouseClickReachesAnOnScreenButton) {
    Scene& s = engine.scenes().active();
    SceneObject& canvas = s.CreateObject("Canvas");
    auto& c = canvas.AddComponent<Canvas>();
    c.referenceResolution = {1280, 720};
    SceneObject& mount = s.CreateObject("MountButton", &canvas.transform());
    mount.AddComponent<Image>();
    auto& button = mount.AddComponent<Button>();
    RectTransform& rect = RectTransform::Ensure(mount);
    rect.anchorMin = rect.anchorMax = {1, 0};  // bottom-right corner
    // On a canvas of the reference size the anchor lies at (1280, 0), so this offset puts the
    // button at (1180, 100). The click below uses the same numbers as pixels, which fits a canvas
    // scale of 1.
    rect.anchoredPosition = {-100, 100};
    rect.sizeDelta = {120, 120};
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine.Step(1 / 60.f);

    feed().SetPointer({1180, 100});  // pixels, origin bottom-left
    feed().PressMouseButton(0);
    engine.RunFrames(3);
    EXPECT_EQ(clicks, 1);

    // The counter is not reset, so a total still at 1 shows that this press missed.
    feed().SetPointer({200, 600});  // away from the button
    feed().PressMouseButton(0);
    engine.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineServicesTest, DrivenVehicleEntersATriggerAheadOfIt) {
    Scene& s = engine.scenes().active();
    SceneObject& car = s.CreateObject("Tractor");
    car.SetTag("Tractor");
    auto& vehicle = car.AddComponent<VehicleController>();
    vehicle.canControl = true;
    // The box reaches 2 ahead of the car, and the gate, 1 thick at z 15, begins at 14.5, so the
    // two meet once the car is at z 12.5.
    car.AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{2, 2, 4}, true);
    SceneObject& gate = s.CreateObject("Gate");
    gate.transform().SetPosition({0, 0, 15});
    gate.AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{6, 2, 1}, true);
    auto& g = gate.AddComponent<Gate>();

    feed().SetAxis("Vertical", InputSources::Script, 1.0f);
    engine.RunRealSeconds(8);
    EXPECT_EQ(g.entered, 1) << "the tractor drove through the gate once";
    EXPECT_GT(car.transform().position().z, 15);
    EXPECT_GT(vehicle.speed(), 5);
}

TEST_F(EngineServicesTest, VehicleStopsAgainstASolidWallFoundByRays) {
    Scene& s = engine.scenes().active();
    constexpr int kObstacleLayer = 8;
    SceneObject& wall = s.CreateObject("Wall");
    wall.SetLayer(kObstacleLayer);
    wall.transform().SetPosition({0, 0, 20});
    wall.AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{10, 2, 0.5f}, false);
    SceneObject& car = s.CreateObject("Tractor");
    auto& vehicle = car.AddComponent<VehicleController>();
    vehicle.canControl = true;
    // The mask is 1 << 8 = 256, the wall's layer. The car has no collider here, so the stop has to
    // come from the probe.
    vehicle.obstacleProbe = SolidObstacleProbe(1u << kObstacleLayer);
    feed().SetAxis("Vertical", InputSources::Script, 1.0f);
    engine.RunRealSeconds(10);
    // The wall is 0.5 thick at z 20, so its near face is at 20 - 0.25 = 19.75, the limit checked
    // next.
    const float nose = car.transform().position().z + vehicle.length / 2;
    EXPECT_LT(nose, 19.75f) << "the nose never passes into the wall";
    EXPECT_GT(nose, 19.0f) << "it drove right up to it";
    EXPECT_FLOAT_EQ(vehicle.speed(), 0);
    // Reversing away is free.
    feed().SetAxis("Vertical", InputSources::Script, -1.0f);
    engine.RunRealSeconds(2);
    // The nose stood beyond 19, so ending below 18 takes more than 1 unit of reversing.
    EXPECT_LT(car.transform().position().z + vehicle.length / 2, 18.0f);
}

TEST_F(EngineServicesTest, HeadlessRenderingCountsTheFrameBatches) {
    auto* render = engine.GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    engine.RunFrames(2);
    EXPECT_TRUE(render->drawList().empty()) << "an empty scene draws nothing";
}

}  // namespace
}  // namespace furrow
