// The graphics quality presets on the real renderer, offscreen: low draws no shadow pass, high
// darkens the ground beside the tractor under its shadow while open ground looks the same.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/services/EngineServices.h"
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

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::unique_ptr<Desktop> desktop;
};

TEST_F(QualityRenderTest, LowDrawsNoShadowsAndHighDoes) {
    DesktopOptions options;
    options.window.width = 960;
    options.window.height = 540;
    options.audio = false;
    std::string error;
    desktop = Desktop::Create(engine, options, error);
    ASSERT_TRUE(desktop) << error;
    InstallEngineServices(engine);
    content::FarmScene farm;
    engine.scenes().Register(
        "Quality", [&](Scene& s) { farm = content::BuildFarmScene(s, content::SandboxOptions()); });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Quality"));
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(desktop->RunFrame(kFrame));
    }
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

}  // namespace
}  // namespace furrow
