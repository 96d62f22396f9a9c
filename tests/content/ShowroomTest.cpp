// The vehicle showroom of the real main menu: at the smallest and the largest supported
// window, each vehicle on show stands whole in the part of the screen its panel leaves free,
// filling a fair share of it, and it stays whole as the player turns the view round it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

class Showroom : public ::testing::Test {
protected:
    // Services go in before the scenes are registered, and the levels are read from the source
    // tree, so the tests run against the real menu content.
    Showroom() {
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {},
                                fs::path(FURROW_SOURCE_DIR) / "content/levels");
    }
    // The screen size and the chosen vehicle are static and outlive this fixture's engine, so both
    // are put back for the tests that follow. The scenes are unloaded first, while the engine
    // still exists.
    ~Showroom() override {
        engine.scenes().UnloadAll();
        Screen::SetSize(static_cast<int>(_before.x), static_cast<int>(_before.y));
        Level_Manager::vehicle = 0;
    }
    // Whole frames only: the cast drops any fraction of a frame left over.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame), kFrame); }
    // Taps the centre of the named object's rectangle, then runs one frame so the menu can
    // respond. The ASSERT leaves only this helper, so a missing button is reported but the calling
    // test carries on.
    void Tap(const std::string& path) {
        SceneObject* o = FindObject(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
        engine.GetSystem<UiEventSystem>()->Tap(
            o->GetComponent<RectTransform>()->screenRect().center());
        engine.Step(kFrame);
    }
    // The screen left free beside the vehicle card.
    static Rect Free() {
        // The free part runs from the card's right edge to the screen's, at full height: a card
        // ending at 300 on an 800 x 400 screen leaves 300..800 by 0..400.
        const Rect card = FindObject("MenuCanvas/VehicleSelection/VehicleCard")
                              ->GetComponent<RectTransform>()
                              ->screenRect();
        const Vec2 screen = Screen::size();
        return Rect::MinMax({card.xMax(), 0}, screen);
    }
    // The vehicle's own box (its mesh's, turned as it stands) as the menu camera draws it.
    static Rect OnScreen(int vehicle) {
        const SceneObject& stand = *FindObject("Stand" + std::to_string(vehicle));
        const MeshRenderer& model = *stand.GetComponentInChildren<MeshRenderer>();
        const Bounds box = model.mesh->bounds();
        const Mat4 toWorld = model.transform().localToWorldMatrix();
        const Camera& cam = *Camera::main();
        // Starts inside out, so the first corner replaces both limits.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        // The three low bits of the counter pick the side on x, y and z: corner 5 (binary 101)
        // gives +1, -1, +1.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                            (corner & 4) ? 1.0f : -1.0f);
            // Corners are taken in the mesh's own space and then turned into the world; a box
            // aligned to the world axes would grow as the vehicle turns and overstate its size.
            const Vec3 local = box.center + Scale(sign, box.extents);
            const Vec3 p = cam.WorldToScreenPoint(toWorld.TransformPoint(local), Screen::size());
            // A point behind the camera has no meaningful screen position and would spoil the
            // limits.
            EXPECT_GT(p.z, 0) << "a corner behind the camera";
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::MinMax(lo, hi);
    }
    static void ExpectFramed(const Rect& drawn, const Rect& free) {
        EXPECT_GE(drawn.xMin(), free.xMin()) << "behind the panel";
        EXPECT_LE(drawn.xMax(), free.xMax()) << "cut off at the right";
        EXPECT_GE(drawn.yMin(), free.yMin()) << "cut off at the bottom";
        EXPECT_LE(drawn.yMax(), free.yMax()) << "cut off at the top";
        // The larger of the two shares counts, as a long, low vehicle fills the width but not the
        // height: 300 x 80 in a free 500 x 400 gives 0.6 and 0.2, and passes on 0.6.
        const float share = std::max(drawn.width / free.width, drawn.height / free.height);
        EXPECT_GE(share, 0.4f) << "small and far away";
    }

    // Declared before the engine, so it is built first and destroyed last, covering the engine's
    // whole life.
    ScopedMemoryPrefs prefs;
    Engine engine;
    // Read while the fixture is being built, before a test body can change the size.
    Vec2 _before = Screen::size();
};

TEST_F(Showroom, EachVehicleStandsWholeBesideThePanelAndFillsTheFreeScreen) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{800, 400}, Size{1920, 1080}}) {
        Screen::SetSize(size.width, size.height);
        // Written before the scene loads, so the menu already finds it set when it starts.
        Prefs::SetInt("TermsShown", 1);
        // The first window size ends on vehicle 2, and the static would carry that into the second
        // pass.
        Level_Manager::vehicle = 0;
        ASSERT_TRUE(engine.scenes().LoadSceneNow("MainMenu 1"));
        engine.Step(kFrame);
        Tap("MenuCanvas/Home/HomeCard/Vehicles");
        for (int vehicle = 0; vehicle < 3; ++vehicle) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << ", vehicle " << vehicle);
            // Vehicle 0 is on show when the panel opens, so only the later ones need a tap.
            if (vehicle > 0) {
                Tap("MenuCanvas/VehicleSelection/VehicleCard/NextVehicle");
            }
            ASSERT_EQ(Level_Manager::vehicle, vehicle);
            // Time for the view to settle before it is measured.
            Run(6);
            const Rect drawn = OnScreen(vehicle);
            const Rect free = Free();
            ExpectFramed(drawn, free);
            SCOPED_TRACE(testing::Message() << "drawn " << drawn.xMin() << ".." << drawn.xMax()
                                            << " x " << drawn.yMin() << ".." << drawn.yMax());

            // Turned half way round by a drag and tipped to look down: still whole.
            InputFeed& feed = InputSystem::Current()->feed();
            // Kept from before the drag, to compare with the view after it.
            const Vec3 facing = Camera::main()->transform().forward();
            // One delta for each frame, as a real drag arrives, adding up to 120 across and -60
            // along the other axis.
            for (int i = 0; i < 30; ++i) {
                feed.AddAxisDelta("Mouse X", 4);
                feed.AddAxisDelta("Mouse Y", -2);
                engine.Step(kFrame);
            }
            Run(3);
            // For unit vectors, a dot product under 0.7 means the view swung by more than about 45
            // degrees; without this check, a drag that did nothing would pass the framing test
            // again.
            EXPECT_LT(Dot(facing, Camera::main()->transform().forward()), 0.7f)
                << "the drag did not turn the view";
            // Both rectangles are measured afresh, since the vehicle's outline changes with the
            // angle.
            ExpectFramed(OnScreen(vehicle), Free());
        }
    }
}

TEST_F(Showroom, LeavingTheVehiclesGivesTheCameraItsOwnLensBack) {
    Prefs::SetInt("TermsShown", 1);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("MainMenu 1"));
    engine.Step(kFrame);
    Tap("MenuCanvas/Home/HomeCard/Vehicles");
    Run(1);
    EXPECT_GT(Camera::main()->lensShift.x, 0.1f) << "the picture moves right of the panel";
    Tap("MenuCanvas/VehicleSelection/VehicleCard/Back");
    // Tap runs a single frame, so the shift must be gone at once and exactly; easing back over
    // several frames would fail here.
    EXPECT_EQ(Camera::main()->lensShift, Vec2{}) << "the home panel sees the yard straight";
}

}  // namespace
}  // namespace furrow::test
