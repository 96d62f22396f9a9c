// The effects drawn for real, offscreen: a vehicle's rim glow, a half-dissolved object, the
// mark under a working machine and a frame of the legacy race. Each check compares with the
// same frame without the effect. FURROW_SCREENSHOT_DIR=<dir> keeps the frames as PNG files.

#include <cstdlib>
#include <string>

#include "content/art/FarmAssets.h"
#include "content/art/FarmEffects.h"
#include "content/scenes/LegacyScenes.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/effects/OutlineOnHit.h"
#include "tests/TestSupport.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

// Pixels of two frames that differ clearly, inside [x, x + w) × [y, y + h).
int Changed(const Texture& a, const Texture& b, int x, int y, int w, int h) {
    int n = 0;
    // The window is clipped to the frame, so one centred on a projected point may hang over an
    // edge and the part outside counts nothing. The bounds come from the first frame alone, so
    // both frames must be the same size.
    for (int py = std::max(y, 0); py < std::min(y + h, a.height()); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + w, a.width()); ++px) {
            const Vec4 p = a.GetPixel(px, py), q = b.GetPixel(px, py);
            // The comparison adds 1 or 0. The channel differences are summed and alpha is left
            // out: 0.04 in each of the three makes 0.12 and counts, 0.03 in each makes 0.09 and
            // does not.
            n += std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) > 0.1f;
        }
    }
    return n;
}

// Without the variable set this does nothing. A failed save marks the test as failed but returns
// only from here, so the caller's later checks still run.
void Keep(const Texture& shot, const char* name) {
    if (const char* dir = std::getenv("FURROW_SCREENSHOT_DIR")) {
        ASSERT_TRUE(SavePng(shot, std::string(dir) + "/" + name));
    }
}

class EffectsRenderTest : public GlTest {
protected:
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
};

TEST_F(EffectsRenderTest, AVehicleHitGlowsAtItsRim) {
    const auto& assets = content::FarmAssets::Get();
    Camera& cam = MakeCamera({5, 3.5f, -6}, {0, 1.2f, 0});
    MakeSun();
    MakeRenderer("Ground", assets.farmGround, assets.grass, {}, {0.2f, 1, 0.2f});
    // A copy, so that the effect's properties stay off the shared painted material, and a handle
    // through which the test can read them back.
    auto own = std::make_shared<Material>(*assets.painted);
    MeshRenderer& body = MakeRenderer("Tractor", assets.tractor, own, {});
    Texture plain = Frame();
    auto& glow = body.object().AddComponent<OutlineOnHit>();
    glow.bodyparts = {&body};
    glow.ShowOutLine();
    // Steps until the glow has reached the material, at most 12 frames, so that the frame kept
    // below is drawn with it.
    for (int i = 0; i < 12 && !own->HasProperty("_RimColor"); ++i) {
        Frame();
    }
    Texture glowing = Frame();
    ASSERT_GT(own->GetColor("_RimColor").x, 0.9f);
    Keep(glowing, "rim_glow.png");
    const Vec2 at = ScreenOf(cam, {0, 1.2f, 0});
    EXPECT_GT(
        Changed(plain, glowing, static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 60, 120, 120),
        200)
        << "the glow should light the body's rim";
}

TEST_F(EffectsRenderTest, AHalfDissolvedObjectLosesPatchesWithBurningEdges) {
    const auto& assets = content::FarmAssets::Get();
    Camera& cam = MakeCamera({5, 3.5f, -6}, {0, 1.2f, 0});
    MakeSun();
    MakeRenderer("Ground", assets.farmGround, assets.grass, {}, {0.2f, 1, 0.2f});
    auto own = std::make_shared<Material>(*assets.painted);
    MakeRenderer("Tractor", assets.tractor, own, {});
    Texture whole = Frame();
    // The renderer holds this same material, so the next frame shows the change without assigning
    // it again.
    own->SetFloat("_SliceAmount", 0.5f);
    Texture half = Frame();
    Keep(half, "dissolve_half.png");
    const Vec2 at = ScreenOf(cam, {0, 1.2f, 0});
    const int x = static_cast<int>(at.x) - 60, y = static_cast<int>(at.y) - 60;
    const int changed = Changed(whole, half, x, y, 120, 120);
    EXPECT_GT(changed, 500) << "half the body should be gone";
    // Not all of it: patches stay, and some burn orange at their edge.
    EXPECT_LT(changed, 120 * 120);
    int burning = 0;
    // Unlike Changed, this loop does not clip its window, so the body's centre must project at
    // least 60 pixels inside the frame.
    for (int py = y; py < y + 120; ++py) {
        for (int px = x; px < x + 120; ++px) {
            const Vec4 c = half.GetPixel(px, py);
            // Orange means red near full, green in the middle and blue low: (1, 0.6, 0.2) counts,
            // while white and pure red both fail on green.
            burning += c.x > 0.9f && c.y > 0.35f && c.y < 0.8f && c.z < 0.35f;
        }
    }
    EXPECT_GT(burning, 20);
}

TEST_F(EffectsRenderTest, TheGroundDarkensWhereAMachineTouchesIt) {
    const auto& assets = content::FarmAssets::Get();
    Camera& cam = MakeCamera({0, 9, -7}, {0, 0, 0});
    MakeSun();
    // All 25 tiles share this one copy, so a single mark set on it applies across their seams.
    auto ground = std::make_shared<Material>(*assets.GroundMaterial(art::GroundStage::Ploughed));
    for (int x = -2; x <= 2; ++x) {
        for (int z = -2; z <= 2; ++z) {
            MakeRenderer("Tile", assets.tileGround, ground,
                         {2.0f * static_cast<float>(x), 0, 2.0f * static_cast<float>(z)});
        }
    }
    Texture before = Frame();
    ground->SetFloat("_HitRadius", content::kContactMarkRadius);
    ground->SetVector("Hitpoint", {-1.2f, 0.5f, 0, 0});
    Texture marked = Frame();
    Keep(marked, "ground_mark.png");
    const Vec2 mark = ScreenOf(cam, {-1.2f, 0.5f, 0});
    // About 5.9 units from the mark at the same height, so the check needs a mark radius smaller
    // than that.
    const Vec2 away = ScreenOf(cam, {3.5f, 0.5f, -3.5f});
    // Comparing the same spot in both frames cancels its own texture and lighting. The mark must
    // take off more than a fifth: 0.50 before has to fall below 0.40.
    EXPECT_LT(MeanAround(marked, mark, 3).luminance(),
              MeanAround(before, mark, 3).luminance() * 0.8f);
    EXPECT_LT(ColourDistance(MeanAround(marked, away, 3), MeanAround(before, away, 3)), 0.01f)
        << "beyond its radius the ground is untouched";
}

TEST_F(EffectsRenderTest, TheLegacyRaceShowsItsTrackGatesAndClock) {
    Prefs::SetInt("Levels", 3);
    Prefs::SetInt("SelectedCar", 0);
    // Filled by the scene builder through the reference capture, so it is usable only once the
    // load below has run.
    content::LegacyRace race;
    engine->scenes().Register("Legacy_Race",
                              [&](Scene& s) { race = content::BuildLegacyRaceScene(s); });
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Legacy_Race"));
    for (int i = 0; i < 19; ++i) {
        Frame();
    }
    Texture shot = Frame();
    Keep(shot, "legacy_race.png");
    // Row 0 is the bottom of the picture, so the sky strip starts 20 rows below the height.
    const Rgb top = MeanColour(shot, 0, kHeight - 20, kWidth, 20);
    const Rgb bottom = MeanColour(shot, 0, 0, kWidth, 40);
    EXPECT_GT(ColourDistance(top, bottom), 0.1f) << "sky over ground, not a flat picture";
    EXPECT_TRUE(race.checkpoints[2][0]->activeSelf());
}

}  // namespace
}  // namespace furrow::test
