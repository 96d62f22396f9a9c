// The showrooms: the camera flight between stands and the stats bars with their carousel.

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/camera/CameraController.h"
#include "game/frontend/ShipsSelection.h"
#include "game/frontend/WeaponSelection.h"
#include "game/level/Level_Manager.h"
#include "tests/game/frontend/MenuScene.h"

namespace furrow::test {
namespace {

class Showroom : public MenuScene {
protected:
    ShipsSelection& Ships(int stands, Vec3 camera) {
        SceneObject& cam = CreateObject("Camera");
        auto& controller = cam.AddComponent<CameraController>();
        controller.mode = CameraController::Mode::MouseOrbit;
        controller.orbitSettings.distance = 10;
        cam.transform().SetPosition(camera);
        SceneObject& o = CreateObject("Showroom");
        // Switched off while the camera and stands are filled in, so the component starts with all
        // of them in place.
        o.SetActive(false);
        auto& ships = o.AddComponent<ShipsSelection>();
        ships.cameraTransform = &cam;
        for (int i = 0; i < stands; ++i) {
            SceneObject& stand = CreateObject("Stand" + std::to_string(i));
            // Stand i lies at z = 50 * i, which puts stand 0 at the origin; the tests can
            // therefore measure distance from Vec3{}.
            stand.transform().SetPosition({0, 0, 50.0f * static_cast<float>(i)});
            ships.shipsPositions.emplace_back(&stand);
        }
        o.SetActive(true);
        return ships;
    }
};

TEST_F(Showroom, TheCameraFliesAt200PerSecondAndOrbitsOnceClose) {
    ShipsSelection& ships = Ships(2, {500, 0, 0});
    CameraController& controller = *ships.cameraTransform->GetComponent<CameraController>();
    Transform& cam = ships.cameraTransform->transform();
    float seconds = 0;
    float last = Distance(cam.position(), Vec3{});
    while (seconds < 5) {
        engine.Step(kFrame);
        seconds += kFrame;
        const float now = Distance(cam.position(), Vec3{});
        if (ships.flying()) {
            // 200 units a second is 3.125 units per frame, the most the gap may shrink in one
            // step; the small extra absorbs float rounding.
            EXPECT_LE(last - now, 200 * kFrame + 1e-3f);
        }
        last = now;
        if (!ships.flying() && controller.enabled()) {
            break;
        }
        EXPECT_FALSE(controller.enabled()) << "off while flying, at " << seconds;
    }
    // The flight ends once the distance rounds down to 10, that is, below 11. From 500 units that
    // leaves 489 to cover, and 489 / 200 is about 2.45 seconds.
    EXPECT_NEAR(seconds, 2.45f, 0.05f);
    EXPECT_LE(std::floor(last), 10);
    EXPECT_EQ(controller.target.Get(), ships.shipsPositions[0].Get());
    // The camera faces the stand it arrived at, and keeps orbiting it.
    const Vec3 forward = cam.rotation() * Vec3::Forward();
    // The camera came in from positive x, so looking at the stand means looking along negative x.
    EXPECT_LT(forward.x, -0.9f);
    Run(2);
    EXPECT_TRUE(controller.enabled());
    EXPECT_LE(std::floor(Distance(cam.position(), Vec3{})), 10);

    // The orbit follows the vehicle on show, not the stand flown to.
    Level_Manager::vehicle = 1;
    engine.Step(kFrame);
    EXPECT_EQ(controller.target.Get(), ships.shipsPositions[1].Get());
}

TEST_F(Showroom, StandsWrapBothWays) {
    // The opening stand comes from the level, not from the vehicle. Index 4 is the last of five,
    // so one step forward tests the wrap to 0 and one back the wrap to 4.
    Level_Manager::levels = 4;
    ShipsSelection& ships = Ships(5, {});
    engine.Step(kFrame);
    EXPECT_EQ(ships.standIndex(), 4) << "it starts at the selected level's index";
    ships.NextShip();
    EXPECT_EQ(ships.standIndex(), 0);
    ships.PrevShip();
    EXPECT_EQ(ships.standIndex(), 4);
}

class Stats : public MenuScene {
protected:
    WeaponSelection& Bars(int weapons, std::vector<SceneObject*>& slots) {
        SceneObject& o = CreateObject("Stats");
        auto& w = o.AddComponent<WeaponSelection>();
        for (int i = 0; i < weapons; ++i) {
            w.weapons.emplace_back(&CreateObject("Weapon" + std::to_string(i)));
        }
        for (const char* name : {"A", "B", "C"}) {
            slots.push_back(&CreateObject(name));
            w.points.emplace_back(slots.back());
        }
        for (int i = 0; i < 4; ++i) {
            Slider& bar = CreateObject("Bar" + std::to_string(i)).AddComponent<Slider>();
            bar.maxValue = 100;
            w.details.emplace_back(&bar);
        }
        // Each row feeds the four bars in order and is picked by the vehicle index: row 0 drives
        // bar 0 to 100 and bar 3 to 40.
        w.weaponDetails = {{"Tractor", "", 100, 80, 60, 40},
                           {"Harvester", "", 40, 90, 30, 20},
                           {"Big", "", 70, 70, 70, 70}};
        return w;
    }
    static std::vector<SceneObject*> Order(const WeaponSelection& w) {
        std::vector<SceneObject*> out;
        for (const Ref<SceneObject>& p : w.points) {
            out.push_back(p.Get());
        }
        return out;
    }
};

TEST_F(Stats, BarsEaseTowardTheVehicleOnShowWithoutOvershoot) {
    std::vector<SceneObject*> slots;
    WeaponSelection& w = Bars(3, slots);
    Level_Manager::vehicle = 0;
    Run(5);
    EXPECT_NEAR(w.details[0]->value(), 100, 0.5f);
    EXPECT_NEAR(w.details[3]->value(), 40, 0.5f);

    Level_Manager::vehicle = 1;
    // Bar 0 now has to fall from about 100 to 40. Half a second must close more than 20 of those
    // 60 units, and after that each frame may only move it down or hold it, without passing 40.
    float previous = w.details[0]->value();
    Run(0.5f);
    EXPECT_LT(w.details[0]->value(), 80) << "most of the gap closes within about a second";
    for (int i = 0; i < 200; ++i) {
        engine.Step(kFrame);
        const float now = w.details[0]->value();
        EXPECT_LE(now, previous);
        EXPECT_GE(now, 40);
        previous = now;
    }
}

TEST_F(Stats, TheCarouselRotatesItsSlotsAndStepsTheWeaponFromTheVehicle) {
    std::vector<SceneObject*> slots;
    WeaponSelection& w = Bars(3, slots);
    SceneObject *a = slots[0], *b = slots[1], *c = slots[2];
    Level_Manager::vehicle = 2;
    engine.Step(kFrame);
    w.NextCharacter();
    // Next moves the last slot to the front and Prev moves the first to the back, so one of each
    // restores the order.
    EXPECT_EQ(Order(w), (std::vector<SceneObject*>{c, a, b}));
    EXPECT_EQ(Level_Manager::weapons, 0);

    engine.Step(kFrame);
    w.PrevCharacter();
    EXPECT_EQ(Order(w), (std::vector<SceneObject*>{a, b, c}));
    // The weapon is counted from the vehicle, not from the weapon before. With vehicle 2 of three,
    // Next gives 3, which wraps to 0, and Prev gives 2 - 1 = 1; counting back from weapon 0 would
    // have given 2.
    EXPECT_EQ(Level_Manager::weapons, 1);
    w.PrevCharacter();
    EXPECT_EQ(Order(w), (std::vector<SceneObject*>{b, c, a}));
}

}  // namespace
}  // namespace furrow::test
