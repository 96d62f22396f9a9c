// The first frames of a start-up: a frame of UI alone may go straight into the window (no
// offscreen target, no copy), until a camera first draws; the 3D programs are built when they
// are first needed.

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

class GlFirstFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Canvas& c = CreateObject("Canvas").AddComponent<Canvas>();
        c.referenceResolution = {kWidth, kHeight};
        SceneObject& o = CreateObject("Panel", &c.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = kPanel.min();
        rt.sizeDelta = kPanel.size();
        o.AddComponent<Image>().color = {kPanelColour.r, kPanelColour.g, kPanelColour.b, 1};
    }

    // A frame stepped and shown, as the desktop does.
    Texture ShownFrame() {
        engine->Step(kFrame);
        backend->Present(kWidth, kHeight);
        return backend->Screenshot();
    }

    static constexpr Rect kPanel{40, 40, 120, 80};
    static constexpr Rgb kPanelColour{0.9f, 0.3f, 0.1f};
    static constexpr Vec2 kInPanel{100, 80};
    static constexpr Vec2 kOutside{260, 200};
};

TEST_F(GlFirstFrameTest, AFrameOfUiAloneIsDrawnInTheWindowUntilACameraDraws) {
    backend->SetUiFramesToWindow(true);
    // Read before it is shown, the window's own frame holds the panel over black.
    Texture direct = Frame();
    ASSERT_EQ(direct.width(), kWidth);
    EXPECT_LT(ColourDistance(MeanAround(direct, kInPanel, 4), kPanelColour), 0.03f);
    EXPECT_LT(MeanAround(direct, kOutside, 4).luminance(), 0.02f);
    EXPECT_TRUE(backend->lastFrameStats().inWindow);
    EXPECT_GT(backend->lastFrameStats().uiDrawCalls, 0);
    {
        // Once shown, a double-buffered window's frame is gone and the screenshot says so
        // instead of handing back whatever the back buffer holds; a single-buffered surface
        // (the offscreen driver's) still holds it.
        LogCapture log;
        const Texture shown = ShownFrame();
        if (shown.width() == 0) {
            EXPECT_TRUE(log.Contains("[gl] the last frame went straight to the window"));
        } else {
            EXPECT_LT(ColourDistance(MeanAround(shown, kInPanel, 4), kPanelColour), 0.03f);
        }
    }

    // A camera's frame goes through the offscreen target and can be read after it is shown.
    Camera& cam = MakeCamera({0, 2, -6}, {0, 0, 0}, {0.2f, 0.5f, 0.8f, 1});
    Texture scene = ShownFrame();
    EXPECT_FALSE(backend->lastFrameStats().inWindow);
    ASSERT_EQ(scene.width(), kWidth);
    EXPECT_LT(ColourDistance(MeanAround(scene, kInPanel, 4), kPanelColour), 0.03f);
    EXPECT_GT(MeanAround(scene, kOutside, 4).b, 0.5f) << "the sky behind the UI";

    // From then on frames of UI alone keep the offscreen copy too.
    cam.object().SetActive(false);
    Texture later = ShownFrame();
    EXPECT_FALSE(backend->lastFrameStats().inWindow);
    ASSERT_EQ(later.width(), kWidth);
    EXPECT_LT(ColourDistance(MeanAround(later, kInPanel, 4), kPanelColour), 0.03f);
    EXPECT_LT(MeanAround(later, kOutside, 4).luminance(), 0.02f);
}

TEST_F(GlFirstFrameTest, WithoutTheWindowPathEveryShownFrameCanBeRead) {
    for (int i = 0; i < 2; ++i) {
        Texture shot = ShownFrame();
        EXPECT_FALSE(backend->lastFrameStats().inWindow);
        ASSERT_EQ(shot.width(), kWidth);
        EXPECT_LT(ColourDistance(MeanAround(shot, kInPanel, 4), kPanelColour), 0.03f);
    }
}

TEST_F(GlFirstFrameTest, TheSceneProgramsAreBuiltOnDemandAndDrawTheFirstCameraFrame) {
    EXPECT_TRUE(backend->PrepareScenePrograms());
    EXPECT_TRUE(backend->PrepareScenePrograms()) << "a second call finds them built";
    MakeSun();
    MakeCamera({0, 2, -6}, {0, 0, 0});
    MakeRenderer("Box", Mesh::Box(), Coloured("Red", {1, 0, 0, 1}), {0, 0, 0}, {3, 3, 3});
    Texture shot = Frame();
    const Rgb centre = MeanAround(shot, {kWidth / 2.0f, kHeight / 2.0f}, 3);
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_LT(centre.g, 0.2f) << "the lit box, not the sky";
}

}  // namespace
}  // namespace furrow::test
