// The orbit camera behind a menu leaves the UI's pointer input to the UI: the wheel over a
// scroll view scrolls the text alone, a drag that began on a panel turns nothing, while the
// same input over empty sky still zooms and turns the camera.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/camera/CameraController.h"
#include "tests/TestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

// An 800 x 600 screen: a scroll view over a tall sheet on the left, a plain panel at the
// bottom right, and sky everywhere else; the camera orbits a stand behind them.
class CameraUnderUiTest : public UiTest {
protected:
    CameraUnderUiTest() : canvas(MakeCanvas("Canvas")) {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        Image& viewport = MakeImage("Privacy", canvas, kScrollView);
        view = &viewport.object().AddComponent<ScrollRect>();
        view->fitContentToText = false;
        view->content = &MakeRect("Sheet", viewport, {0, 0, 300, 1200});
        MakeImage("Panel", canvas, kPanel);

        SceneObject& stand = scene().CreateObject("Stand");
        SceneObject& camObj = scene().CreateObject("MenuCamera");
        camObj.transform().SetPosition({6, 4, -8});
        camObj.transform().LookAt({0, 1, 0});
        cam = &camObj.AddComponent<CameraController>();
        cam->mode = CameraController::Mode::MouseOrbit;
        cam->orbitSettings.verticalSpeed = 0;  // the pitch is clamped; watch the yaw
        cam->target = &stand;
        Step();
    }

    InputFeed& feed() { return input->feed(); }
    void Step() { engine.Step(kFrame); }

    static constexpr Rect kScrollView{40, 100, 300, 400};
    static constexpr Rect kPanel{500, 40, 260, 120};
    static constexpr Vec2 kOverText{190, 300};
    static constexpr Vec2 kOverPanel{630, 100};
    static constexpr Vec2 kSky{600, 450};

    Canvas& canvas;
    InputSystem* input = nullptr;
    ScrollRect* view = nullptr;
    CameraController* cam = nullptr;
};

TEST_F(CameraUnderUiTest, TheWheelZoomsOnlyOverEmptySky) {
    struct Case {
        const char* where;
        Vec2 at;
        bool zooms;
        bool scrolls;
    };
    for (const Case& c : {Case{"over the scroll view", kOverText, false, true},
                          Case{"over a plain panel", kOverPanel, false, false},
                          Case{"over the sky", kSky, true, false}}) {
        SCOPED_TRACE(c.where);
        view->SetScrollOffset(0);
        cam->orbitSettings.distance = 10;
        feed().SetPointer(c.at);
        Step();
        feed().AddScroll(-3);  // towards the user: zoom out, scroll down
        Step();
        EXPECT_EQ(cam->orbitSettings.distance != 10, c.zooms) << cam->orbitSettings.distance;
        EXPECT_EQ(view->scrollOffset() > 0, c.scrolls) << view->scrollOffset();
    }
}

TEST_F(CameraUnderUiTest, ADragBelongsToWhatItBeganOn) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool turns;
    };
    for (const Case& c : {Case{"from the text out over the sky", kOverText, kSky, false},
                          Case{"on the panel", kOverPanel, kOverPanel + Vec2{40, 0}, false},
                          Case{"from the sky across the panel", kSky, kOverPanel, true}}) {
        SCOPED_TRACE(c.what);
        feed().SetPointer(c.from);
        Step();
        const float yaw = cam->m_orbitX;
        feed().SetMouseButton(0, true);
        Step();
        for (int i = 1; i <= 10; ++i) {
            feed().SetPointer(c.from + (c.to - c.from) * (static_cast<float>(i) / 10));
            feed().AddPointerMotion((c.to - c.from) / 10 + Vec2{30, 0});
            Step();
        }
        EXPECT_EQ(cam->m_orbitX != yaw, c.turns) << cam->m_orbitX - yaw;
        feed().SetMouseButton(0, false);
        Step();
    }
    // Let go, the next drag from the sky turns the camera again.
    const float yaw = cam->m_orbitX;
    feed().SetPointer(kSky);
    feed().SetMouseButton(0, true);
    Step();
    feed().AddPointerMotion({40, 0});
    Step();
    EXPECT_NE(cam->m_orbitX, yaw);
}

TEST_F(CameraUnderUiTest, AFingerOnAPanelDoesNotTurnTheCameraUntilItIsLifted) {
    feed().BeginTouch(0, kOverPanel);
    Step();
    const float yaw = cam->m_orbitX;
    for (int i = 0; i < 5; ++i) {
        feed().MoveTouch(0, kOverPanel + Vec2{0, 20.0f * static_cast<float>(i)});
        feed().AddPointerMotion({30, 0});
        Step();
    }
    EXPECT_EQ(cam->m_orbitX, yaw);
    feed().EndTouch(0, kSky);
    Step();
    Step();
    feed().BeginTouch(1, kSky);
    Step();
    feed().AddPointerMotion({30, 0});
    Step();
    EXPECT_NE(cam->m_orbitX, yaw) << "a finger that began on the sky turns it";
}

}  // namespace
}  // namespace furrow::test
