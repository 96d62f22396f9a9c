// The farm sandbox rendered for real, offscreen: the picture has a scene in it, the HUD has
// text, a worked tile looks different from an unworked one, and the game runs and closes
// cleanly on a machine with no sound card.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/scenes/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/Field_Manager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

float Luma(Vec4 c) {
    return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

Vec4 MeanColour(const Texture& t, int cx, int cy, int radius) {
    Vec4 sum{};
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) {
                continue;
            }
            Vec4 c = t.GetPixel(x, y);
            sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z, sum.w + c.w};
            ++n;
        }
    }
    return n ? Vec4{sum.x / n, sum.y / n, sum.z / n, 1} : Vec4{};
}

float ColourDistance(Vec4 a, Vec4 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

class SandboxRenderTest : public ::testing::Test {
protected:
    SandboxRenderTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Opens the sandbox in a 1280 × 720 window; false when no GL context can be made.
    bool Open() {
        DesktopOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        std::string error;
        desktop = Desktop::Create(engine, options, error);
        if (!desktop) {
            ADD_FAILURE() << "no offscreen window: " << error;
            return false;
        }
        InstallEngineServices(engine);
        engine.scenes().Register("SandboxUnderTest", [this](Scene& s) {
            farm = content::BuildFarmScene(s, content::SandboxOptions());
        });
        return engine.scenes().LoadSceneNow("SandboxUnderTest");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(desktop->RunFrame(kFrame));
        }
    }
    Texture Picture() { return desktop->renderer().Screenshot(); }

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    LogCapture logs;
    Engine engine;
    std::unique_ptr<Desktop> desktop;
    content::FarmScene farm;
};

TEST_F(SandboxRenderTest, AFrameOfTheSandboxShowsASceneAndHudText) {
    ASSERT_TRUE(Open());
    Frames(30);
    Texture shot = Picture();
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);

    // Not a flat image: the means of a 4 × 4 grid of regions spread widely.
    std::vector<float> means;
    for (int gy = 0; gy < 4; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            means.push_back(Luma(MeanColour(shot, 160 + 320 * gx, 90 + 180 * gy, 40)));
        }
    }
    auto [lo, hi] = std::minmax_element(means.begin(), means.end());
    EXPECT_GT(*hi - *lo, 0.25f) << "the frame is nearly flat";

    // Every HUD text on screen is drawn: inside its rect some pixels stand out from the
    // rect's surroundings by a clear margin.
    int texts = 0, drawnTexts = 0;
    for (const UiDrawItem& item : UiTree::CollectDrawItems()) {
        if (item.kind != UiDrawKind::Text || item.screenRect.width < 20) {
            continue;
        }
        ++texts;
        const Rect r = item.screenRect;
        const Vec4 textColour = item.color;
        int matching = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (ColourDistance(shot.GetPixel(x, y), textColour) < 0.15f) {
                    ++matching;
                }
            }
        }
        if (matching >= 10) {
            ++drawnTexts;
        }
    }
    EXPECT_GE(texts, 3) << "the sandbox HUD has labelled controls";
    EXPECT_EQ(drawnTexts, texts) << "some HUD text left no pixels of its colour";
}

TEST_F(SandboxRenderTest, AWorkedTileLooksDifferentFromAnUnworkedOne) {
    ASSERT_TRUE(Open());
    Field_Manager* field = farm.Field("WheatField");
    ASSERT_NE(field, nullptr);
    Frames(10);
    // Two neighbouring tiles in the middle of the field's near row.
    Transform& ft = field->transform();
    ASSERT_GE(ft.childCount(), 4);
    Camera* camera = farm.camera.Get();
    ASSERT_NE(camera, nullptr);
    const Vec2 screen{1280, 720};
    Crop_Entity* worked = nullptr;
    Crop_Entity* unworked = nullptr;
    // The nearest pair of tiles on screen that both lie well inside the picture.
    float best = 1e9f;
    for (int i = 0; i + 1 < ft.childCount(); ++i) {
        auto* a = ft.GetChild(i)->object().GetComponent<Crop_Entity>();
        auto* b = ft.GetChild(i + 1)->object().GetComponent<Crop_Entity>();
        if (!a || !b) {
            continue;
        }
        Vec3 pa = camera->WorldToScreenPoint(a->transform().position(), screen);
        Vec3 pb = camera->WorldToScreenPoint(b->transform().position(), screen);
        bool inside = pa.z > 0 && pb.z > 0 && pa.x > 50 && pa.x < 1230 && pb.x > 50 &&
                      pb.x < 1230 && pa.y > 250 && pb.y > 250 && pa.y < 600 && pb.y < 600;
        if (inside && pa.z < best && Distance(Vec3{pa.x, pa.y, 0}, Vec3{pb.x, pb.y, 0}) > 8) {
            best = pa.z;
            worked = a;
            unworked = b;
        }
    }
    ASSERT_NE(worked, nullptr) << "no pair of tiles is in view";
    worked->ChangeCondition();
    Frames(3);
    Texture shot = Picture();
    Vec3 pw = camera->WorldToScreenPoint(worked->transform().position(), screen);
    Vec3 pu = camera->WorldToScreenPoint(unworked->transform().position(), screen);
    Vec4 cw = MeanColour(shot, static_cast<int>(pw.x), static_cast<int>(pw.y), 2);
    Vec4 cu = MeanColour(shot, static_cast<int>(pu.x), static_cast<int>(pu.y), 2);
    EXPECT_GT(ColourDistance(cw, cu), 0.05f)
        << "worked (" << cw.x << ", " << cw.y << ", " << cw.z << ") vs unworked (" << cu.x << ", "
        << cu.y << ", " << cu.z << ")";
}

TEST_F(SandboxRenderTest, RunsAndClosesCleanlyWithoutASoundCard) {
    ASSERT_TRUE(Open());
    Frames(60);
    desktop.reset();
    engine.RunFrames(2);  // the game goes on headless once the window is gone
    int audioLines = 0;
    for (const auto& line : logs.Lines()) {
        if (line.rfind("[audio]", 0) == 0) {
            ++audioLines;
        }
    }
    EXPECT_LE(audioLines, 1) << "a missing sound card is reported once, if at all";
    EXPECT_TRUE(logs.Lines(LogLevel::Error).empty()) << logs.Lines(LogLevel::Error)[0];
}

}  // namespace
}  // namespace furrow
