// The render scale: the size the cameras draw at for each quality preset and window, and on
// the real renderer a scene drawn smaller and stretched over the frame (its edges soften)
// while the UI on top keeps the window's own pixels.

#include <cmath>
#include <functional>
#include <limits>

#include "engine/platform/QualityPreset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

struct SizeCase {
    const char* name;
    int width, height;
    float scale;
    GlTargetSize want;
};

class SceneTargetSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SceneTargetSizeTest, IsTheScaledWindowHeldToSaneBounds) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(GlRenderBackend::SceneTargetSize(c.width, c.height, c.scale), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneTargetSizeTest,
    ::testing::Values(SizeCase{"LowAt720p",
                               1280,
                               720,
                               QualityPresetSettingsOf(QualityPreset::Low).renderScale,
                               {858, 482}},
                      SizeCase{"LowAt1080p",
                               1920,
                               1080,
                               QualityPresetSettingsOf(QualityPreset::Low).renderScale,
                               {1286, 724}},
                      SizeCase{"MediumAt720p",
                               1280,
                               720,
                               QualityPresetSettingsOf(QualityPreset::Medium).renderScale,
                               {1280, 720}},
                      SizeCase{"HighAt1080p",
                               1920,
                               1080,
                               QualityPresetSettingsOf(QualityPreset::High).renderScale,
                               {1920, 1080}},
                      SizeCase{"ATinyWindowKeepsAPixel", 1, 1, 0.67f, {1, 1}},
                      SizeCase{"TooSmallAScaleIsAQuarter", 800, 600, 0.05f, {200, 150}},
                      SizeCase{"NoScaleAboveTheWindow", 800, 600, 2, {800, 600}},
                      SizeCase{"NotANumberDrawsAtFullSize",
                               800,
                               600,
                               std::numeric_limits<float>::quiet_NaN(),
                               {800, 600}}),
    [](const ::testing::TestParamInfo<SizeCase>& paramInfo) { return paramInfo.param.name; });

TEST(QualityPresetTest, OnlyLowDrawsTheSceneBelowTheWindowsSize) {
    GlRenderSettings s;
    ApplyQualityPreset(s, QualityPreset::Low);
    EXPECT_FALSE(s.shadows);
    EXPECT_LT(s.renderScale, 0.8f);
    EXPECT_GE(s.renderScale, 0.5f);
    ApplyQualityPreset(s, QualityPreset::High);
    EXPECT_TRUE(s.shadows);
    EXPECT_EQ(s.renderScale, 1) << "going back up restores the full size";
}

class RenderScaleTest : public GlTest {
protected:
    // A white square turned 30 degrees under a camera looking straight down, over black:
    // drawn at the window's size without smoothing, every pixel is black or white.
    void WhiteSquareFromAbove() {
        auto material = Coloured("White", {1, 1, 1, 1}, "Unlit/Color");
        MeshRenderer& square = MakeRenderer("Square", Mesh::Box(), material, {}, {4, 0.1f, 4});
        square.transform().SetRotation(Quat::Euler({0, 30, 0}));
        SceneObject& o = CreateObject("Main Camera");
        o.transform().SetPosition({0, 10, 0});
        o.transform().LookAt({0, 0, 0}, Vec3::Forward());
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = 5;
        c.backgroundColor = {0, 0, 0, 1};
    }
    // A white UI rectangle on whole pixels in the lower-left corner, clear of the square.
    void WhitePanel() {
        Canvas& canvas = CreateObject("Canvas").AddComponent<Canvas>();
        canvas.referenceResolution = {kWidth, kHeight};
        SceneObject& o = CreateObject("Panel", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {kPanel.x, kPanel.y};
        rt.sizeDelta = {kPanel.width, kPanel.height};
        o.AddComponent<Image>().color = {1, 1, 1, 1};
    }
    // Pixels neither black nor white in [x0, x1) x [y0, y1).
    static int Blended(const Texture& shot, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float v = shot.GetPixel(x, y).x;
                n += v > 0.08f && v < 0.92f ? 1 : 0;
            }
        }
        return n;
    }

    static constexpr Rect kPanel{12, 12, 60, 40};
};

TEST_F(RenderScaleTest, TheSceneIsDrawnSmallerAndStretchedWhileTheUiKeepsItsPixels) {
    WhiteSquareFromAbove();
    WhitePanel();
    // The panel and a few pixels around it, where the scene is plain black.
    auto panelBlend = [](const Texture& shot) {
        return Blended(shot, static_cast<int>(kPanel.x) - 4, static_cast<int>(kPanel.y) - 4,
                       static_cast<int>(kPanel.xMax()) + 4, static_cast<int>(kPanel.yMax()) + 4);
    };
    // The square's middle row, away from the panel.
    auto sceneBlend = [](const Texture& shot) { return Blended(shot, 80, 0, kWidth, kHeight); };

    Texture full = Frame();
    EXPECT_EQ(backend->sceneTargetSize(), (GlTargetSize{kWidth, kHeight}));
    EXPECT_EQ(sceneBlend(full), 0) << "at full size the square's edges are hard";
    EXPECT_EQ(panelBlend(full), 0);

    backend->settings.renderScale = 0.67f;
    Texture low = Frame();
    EXPECT_EQ(low.width(), kWidth) << "the frame keeps the window's size";
    EXPECT_EQ(low.height(), kHeight);
    EXPECT_EQ(backend->sceneTargetSize(), GlRenderBackend::SceneTargetSize(kWidth, kHeight, 0.67f));
    EXPECT_GT(sceneBlend(low), 60) << "stretched with filtering, the square's edges soften";
    EXPECT_EQ(panelBlend(low), 0) << "the UI is drawn at the window's size, over the stretch";
    EXPECT_LT(ColourDistance(MeanAround(low, {kWidth / 2.0f, kHeight / 2.0f}, 4), {1, 1, 1}), 0.01f)
        << "the square is still where it was";

    // A new window size: the smaller target follows it.
    render->SetScreenSize({200, 100});
    Frame();
    EXPECT_EQ(backend->sceneTargetSize(), GlRenderBackend::SceneTargetSize(200, 100, 0.67f));
    render->SetScreenSize({kWidth, kHeight});

    backend->settings.renderScale = 1;
    EXPECT_EQ(sceneBlend(Frame()), 0) << "back at full size, the edges are hard again";
    EXPECT_EQ(backend->sceneTargetSize(), (GlTargetSize{kWidth, kHeight}));
}

// A scene drawn below the window's size keeps its picture: a frame that would draw it exactly
// again shows that picture (a still menu backdrop), and any change draws it anew.
TEST_F(RenderScaleTest, AStillSceneIsShownAgainAndEveryChangeDrawsItAnew) {
    auto material = Coloured("Tint", {1, 1, 1, 1}, "Unlit/Color");
    MeshRenderer& square = MakeRenderer("Square", Mesh::Box(), material, {}, {4, 0.1f, 4});
    SceneObject& cam = CreateObject("Main Camera");
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().LookAt({0, 0, 0}, Vec3::Forward());
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.backgroundColor = {0, 0, 0, 1};
    backend->settings.renderScale = 0.67f;
    const Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};

    const Texture drawn = Frame();
    const GlFrameStats first = backend->lastFrameStats();
    ASSERT_GT(first.uploadedInstances, 0u);
    const Texture again = Frame();
    EXPECT_EQ(backend->lastFrameStats().uploadedInstances, 0u) << "nothing was drawn again";
    EXPECT_EQ(again.pixels(), drawn.pixels());
    EXPECT_EQ(backend->lastFrameStats().triangles, first.triangles) << "counted as drawn";
    EXPECT_EQ(backend->lastFrameStats().drawCalls, first.drawCalls);

    struct Case {
        const char* what;
        std::function<void()> change;
        Rgb atCentre;  // the colour in the middle of the frame afterwards
    };
    const Case cases[] = {
        {"the material's colour",
         [&] {
             material->SetColor({1, 0, 0, 1});
         },
         {1, 0, 0}},
        {"the square moved away",
         [&] {
             square.transform().SetPosition({20, 0, 0});
         },
         {0, 0, 0}},
        {"the camera's background",
         [&] {
             camera.backgroundColor = {0, 0, 1, 1};
         },
         {0, 0, 1}},
        {"the camera moved over it",
         [&] {
             cam.transform().SetPosition({20, 10, 0});
         },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Drawn anew: the picture shows the change.
        const Texture changed = Frame();
        EXPECT_LT(ColourDistance(MeanAround(changed, centre, 4), c.atCentre), 0.02f);
        const Texture still = Frame();
        EXPECT_EQ(backend->lastFrameStats().uploadedInstances, 0u);
        EXPECT_EQ(still.pixels(), changed.pixels());
    }
}

}  // namespace
}  // namespace furrow::test
