// The graphics quality presets on the real renderer, offscreen: low draws no shadow pass, high
// darkens the ground beside the tractor under its shadow while open ground looks the same.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "content/scenes/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/RectTransform.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

float LumaAround(const Texture& t, Vec2 at, int radius = 3) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
        for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
            if (x >= 0 && y >= 0 && x < t.width() && y < t.height()) {
                const Vec4 c = t.GetPixel(x, y);
                sum += 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
                ++n;
            }
        }
    }
    return n ? sum / static_cast<float>(n) : 0;
}

class QualityRenderTest : public ::testing::Test {
protected:
    QualityRenderTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // A 960 x 540 offscreen window on the sandbox farm, two seconds in.
    void OpenFarm() {
        DesktopOptions options;
        options.window.width = 960;
        options.window.height = 540;
        options.audio = false;
        std::string error;
        desktop = Desktop::Create(engine, options, error);
        ASSERT_TRUE(desktop) << error;
        InstallEngineServices(engine);
        engine.scenes().Register("Quality", [this](Scene& s) {
            farm = content::BuildFarmScene(s, content::SandboxOptions());
        });
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Quality"));
        for (int i = 0; i < 120; ++i) {
            ASSERT_TRUE(desktop->RunFrame(kFrame));
        }
    }

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::unique_ptr<Desktop> desktop;
    content::FarmScene farm;
};

TEST_F(QualityRenderTest, LowDrawsNoShadowsAndHighDoes) {
    ASSERT_NO_FATAL_FAILURE(OpenFarm());
    const Vec2 size{960, 540};
    const Camera& lens = *farm.camera;
    // The sun comes from the south-east and high: the tractor's roof throws its shadow onto
    // the ground just north-west of the body. The open ground is well away from everything.
    const Transform& tractor = farm.tractor.object->transform();
    const Vec3 shaded = tractor.TransformPoint({-1.6f, 0.02f, 1.0f});
    const Vec3 open = tractor.TransformPoint({5.0f, 0.02f, -3.0f});
    const Vec3 shadedPx = lens.WorldToScreenPoint(shaded, size);
    const Vec3 openPx = lens.WorldToScreenPoint(open, size);
    ASSERT_GT(shadedPx.z, 0);
    ASSERT_GT(openPx.z, 0);

    struct Seen {
        int shadowDraws;
        float shaded, open;
    };
    auto render = [&](QualityPreset preset) {
        ApplyQualityPreset(desktop->renderer().settings, preset);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(desktop->RunFrame(kFrame));
        }
        const Texture shot = desktop->renderer().Screenshot();
        return Seen{desktop->renderer().lastFrameStats().shadowDrawCalls,
                    LumaAround(shot, {shadedPx.x, shadedPx.y}),
                    LumaAround(shot, {openPx.x, openPx.y})};
    };
    const Seen low = render(QualityPreset::Low);
    const Seen high = render(QualityPreset::High);
    EXPECT_EQ(low.shadowDraws, 0);
    EXPECT_GT(high.shadowDraws, 0);
    EXPECT_LT(high.shaded, low.shaded - 0.08f)
        << "the same ground should lie in the tractor's shadow at high: " << high.shaded
        << " against " << low.shaded;
    EXPECT_NEAR(low.open, high.open, 0.03f) << "the open ground looks the same at both";
}

// Mean difference between neighbouring pixels in `r`: how hard the edges in it are.
float Sharpness(const Texture& t, Rect r) {
    auto luma = [&](int x, int y) {
        const Vec4 c = t.GetPixel(x, y);
        return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
    };
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y + 1 < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.x); x + 1 < static_cast<int>(r.xMax()); ++x) {
            sum += std::fabs(luma(x + 1, y) - luma(x, y)) + std::fabs(luma(x, y + 1) - luma(x, y));
            ++n;
        }
    }
    return n ? sum / static_cast<float>(n) : 0;
}

float MeanDifference(const Texture& a, const Texture& b, Rect r) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const Vec4 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z)) / 3;
            ++n;
        }
    }
    return n ? sum / static_cast<float>(n) : 0;
}

// Low draws the farm at two thirds of the window and stretches it over the frame: the picture
// keeps the window's size, the scene's edges soften, and the HUD on top stays as sharp as it
// is at full size.
TEST_F(QualityRenderTest, LowDrawsTheFarmSmallerUnderAFullSizeHud) {
    ASSERT_NO_FATAL_FAILURE(OpenFarm());
    auto shoot = [&](float renderScale) {
        ApplyQualityPreset(desktop->renderer().settings, QualityPreset::Low);
        desktop->renderer().settings.renderScale = renderScale;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(desktop->RunFrame(1.0f / 60));
        }
        return desktop->renderer().Screenshot();
    };
    const Texture low = shoot(QualityPresetSettingsOf(QualityPreset::Low).renderScale);
    EXPECT_EQ(desktop->renderer().sceneTargetSize(),
              GlRenderBackend::SceneTargetSize(960, 540, desktop->renderer().settings.renderScale));
    const Texture full = shoot(1);
    ASSERT_EQ(low.width(), 960);
    ASSERT_EQ(low.height(), 540);

    // The tractor and the road around it, on screen.
    const Vec3 centre = farm.camera->WorldToScreenPoint(
        farm.tractor.object->transform().TransformPoint({0, 1, 0}), {960, 540});
    const Rect scene{centre.x - 80, centre.y - 60, 160, 120};
    ASSERT_GT(scene.x, 0);
    ASSERT_LT(scene.xMax(), 960);
    EXPECT_LT(Sharpness(low, scene), Sharpness(full, scene) * 0.85f)
        << "the stretched scene should be softer";

    // Inside the brake button, clear of its rounded edge.
    SceneObject* brake = nullptr;
    std::function<void(Transform&)> search = [&](Transform& t) {
        if (t.object().name() == "BrakeButton") {
            brake = &t.object();
        }
        for (Transform* child : t.children()) {
            search(*child);
        }
    };
    for (Transform* root : engine.scenes().active().roots()) {
        search(*root);
    }
    ASSERT_NE(brake, nullptr);
    Rect button = brake->GetComponent<RectTransform>()->screenRect();
    button = {button.x + 8, button.y + 8, button.width - 16, button.height - 16};
    ASSERT_GT(button.width, 20);
    // The button lets a little of the softer scene through; its label must stay as sharp.
    EXPECT_LT(MeanDifference(low, full, button), 0.004f) << "the HUD is not drawn at full size";
    EXPECT_GT(Sharpness(low, button), Sharpness(full, button) * 0.85f);
    EXPECT_GT(MeanDifference(low, full, scene), 0.01f);
}

}  // namespace
}  // namespace furrow
