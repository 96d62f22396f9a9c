#pragma once
// The farm scene opened in an engine with every headless service, and the few moves a
// player makes: drive through the input feed's axes, press buttons, touch the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/art/FarmAssets.h"
#include "content/scenes/FarmSceneBuilder.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/RectTransform.h"
#include "game/farming/Crop_Entity.h"
#include "tests/TestSupport.h"

namespace furrow::content::test {

using furrow::test::kFrame;

class FarmTest : public ::testing::Test {
protected:
    FarmTest() { InstallEngineServices(engine); }
    ~FarmTest() override { Time::timeScale = 1; }

    // Builds the farm, opens it and runs its first two frames: every start hook has run, and
    // the first physics step has taken the colliders in where they were built.
    FarmScene& Open(FarmSceneOptions options = NoLevelFrame()) {
        engine.scenes().Register("FarmUnderTest",
                                 [this, options](Scene& s) { farm = BuildFarmScene(s, options); });
        EXPECT_TRUE(engine.scenes().LoadSceneNow("FarmUnderTest"));
        Step(2);
        return farm;
    }
    // The game's own sandbox scene, as `--scene Farm` opens it, two frames in.
    Level_Manager& OpenSandbox() {
        RegisterScenes(engine.scenes());
        EXPECT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
        Step(2);
        return *Level_Manager::instance();
    }
    static FarmVehicle VehicleOf(SceneObject& o) {
        return {&o, o.GetComponent<VehicleController>(), o.GetComponent<FarmingMachinery>()};
    }
    // Without the level frame the farm runs at once, with no objective panel to confirm.
    static FarmSceneOptions NoLevelFrame() {
        FarmSceneOptions o;
        o.withLevelFlow = false;
        return o;
    }

    InputFeed& feed() { return InputSystem::Current()->feed(); }
    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
    // Down in one frame, up in the next, so a following press makes an edge of its own.
    void Press(const std::string& button) {
        feed().PressButton(button);
        Step(2);
    }

    // Full throttle on "Vertical" until `done` holds (or `maxSeconds` pass), then brakes to
    // a stop. Returns whether `done` was reached.
    bool DriveUntil(const FarmVehicle& v, const std::function<bool()>& done,
                    float maxSeconds = 20) {
        feed().SetAxis("Vertical", InputSources::Script, 1);
        const int limit = static_cast<int>(maxSeconds / kFrame);
        int i = 0;
        while (!done() && i++ < limit) {
            Step();
        }
        feed().SetAxis("Vertical", InputSources::Script, 0);
        feed().SetButton("Brake", InputSources::Script, true);
        for (int j = 0; j < 600 && std::fabs(v.controller->speed()) > 0.01f; ++j) {
            Step();
        }
        feed().SetButton("Brake", InputSources::Script, false);
        return done();
    }
    static float Z(const FarmVehicle& v) { return v.object->transform().position().z; }

    // A finger down and up again on the middle of a UI element, through the input feed.
    void Tap(const SceneObject& element) {
        const Vec2 at = Centre(element);
        feed().BeginTouch(7, at);
        Step();
        feed().EndTouch(7, at);
        Step(2);
    }
    static Vec2 Centre(const SceneObject& element) {
        const Rect r = element.GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    static std::vector<Crop_Entity*> Tiles(const Field_Manager& field) {
        std::vector<Crop_Entity*> out;
        for (Transform* c : field.transform().children()) {
            if (auto* t = c->object().GetComponent<Crop_Entity>()) {
                out.push_back(t);
            }
        }
        return out;
    }
    static std::shared_ptr<Material> GroundOf(const Crop_Entity& tile) {
        return tile.groundMaterial();
    }
    // The look standing on a tile: the stage template its field draws there, or a clone of
    // one; null when the tile is bare.
    static const SceneObject* VisualOf(const Crop_Entity& tile) {
        if (const std::optional<CropStatus> drawn = tile.drawnLook()) {
            return tile._fieldManager->StatusTemplate(*drawn);
        }
        for (Transform* c : tile.transform().children()) {
            if (c->object().activeSelf() && !c->object().destroyPending()) {
                return &c->object();
            }
        }
        return nullptr;
    }
    static const CropProperty& Look(FarmType crop, CropStatus status) {
        return *FarmAssets::Get().FieldLooks(crop)->Record(status);
    }

    furrow::test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    FarmScene farm;
};

}  // namespace furrow::content::test
