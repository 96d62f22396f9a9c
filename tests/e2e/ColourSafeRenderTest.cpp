// The crop stages drawn for real, offscreen, and seen through simulated colour vision
// deficiencies: every stage stays apart from every other by lightness or pattern, not by
// hue alone, for typical vision, deuteranopia and protanopia. FURROW_SCREENSHOT_DIR=<dir>
// keeps the stages as one picture (crop_stages.png): a column per stage, a row per vision.

#include <cstdlib>
#include <string>
#include <vector>

#include "content/art/FarmAssets.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/farming/CropStatus.h"
#include "tests/ColourVision.h"
#include "tests/TestSupport.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

struct Stage {
    CropStatus status;
    const char* name;
};
// The seven stages of a wheat field, and the corn field's ripe stage beside them.
struct Look {
    FarmType crop;
    Stage stage;
};
const Look kLooks[] = {
    {FarmType::Wheat, {CropStatus::Plained, "cleared"}},
    {FarmType::Wheat, {CropStatus::Plowed, "ploughed"}},
    {FarmType::Wheat, {CropStatus::SowedSeeds, "sown"}},
    {FarmType::Wheat, {CropStatus::Waterd, "watered"}},
    {FarmType::Wheat, {CropStatus::Pesticide_Sprayed, "sprayed"}},
    {FarmType::Wheat, {CropStatus::Riped, "ripe wheat"}},
    {FarmType::Wheat, {CropStatus::Cultivated, "harvested"}},
    {FarmType::Corn, {CropStatus::Riped, "ripe corn"}},
};
constexpr Vision kVisions[] = {Vision::Typical, Vision::Deuteranopia, Vision::Protanopia};
constexpr const char* kVisionNames[] = {"typical", "deuteranopia", "protanopia"};

class ColourSafeRenderTest : public GlTest {
protected:
    // A field of 11 x 10 tiles in one stage, seen as the chase camera sees the ground ahead.
    Texture DrawStage(const Look& look) {
        const auto& assets = content::FarmAssets::Get();
        if (_ground.empty()) {
            MakeCamera({0, 7, -9}, {0, 0, 1});
            MakeSun();
            constexpr float kTile = content::FarmAssets::kTileSize;
            for (int i = -5; i <= 5; ++i) {
                for (int j = -3; j <= 6; ++j) {
                    const Vec3 at{static_cast<float>(i) * kTile, 0, static_cast<float>(j) * kTile};
                    _ground.push_back(&MakeRenderer("Tile", assets.tileGround, nullptr, at));
                    _plants.push_back(&MakeRenderer("Plants", nullptr, assets.painted, at));
                }
            }
        }
        const CropProperty& record = *assets.FieldLooks(look.crop)->Record(look.stage.status);
        const MeshRenderer* plants =
            record._object ? record._object->GetComponent<MeshRenderer>() : nullptr;
        for (size_t i = 0; i < _ground.size(); ++i) {
            _ground[i]->SetSharedMaterial(record._material);
            _plants[i]->mesh = plants ? plants->mesh : nullptr;
            _plants[i]->SetEnabled(plants != nullptr);
        }
        Frame();
        return Frame();
    }

    std::vector<MeshRenderer*> _ground;
    std::vector<MeshRenderer*> _plants;
    ScopedMemoryPrefs prefs;
};

TEST_F(ColourSafeRenderTest, EveryCropStageStaysApartByLightnessOrPatternUnderEachVision) {
    std::vector<Texture> shots;
    for (const Look& look : kLooks) {
        shots.push_back(DrawStage(look));
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
    }
    for (size_t v = 0; v < std::size(kVisions); ++v) {
        SCOPED_TRACE(kVisionNames[v]);
        std::vector<LookMeasure> m;
        for (const Texture& shot : shots) {
            // The middle of the field, all ground and no sky.
            m.push_back(
                Measure(shot, kWidth / 4, kHeight / 2, kWidth / 2, kHeight / 3, kVisions[v]));
        }
        for (size_t a = 0; a < m.size(); ++a) {
            for (size_t b = a + 1; b < m.size(); ++b) {
                EXPECT_TRUE(ApartWithoutHue(m[a], m[b]))
                    << kLooks[a].stage.name << " (L* " << m[a].lightness << ", pattern "
                    << m[a].pattern << ") and " << kLooks[b].stage.name << " (L* " << m[b].lightness
                    << ", pattern " << m[b].pattern << ")";
            }
        }
    }
    if (const char* dir = std::getenv("FURROW_SCREENSHOT_DIR")) {
        // A column per stage, a row per vision, each frame at half size.
        constexpr int kCellW = kWidth / 2, kCellH = kHeight / 2;
        Texture sheet("CropStages", kCellW * static_cast<int>(shots.size()),
                      kCellH * static_cast<int>(std::size(kVisions)));
        for (size_t s = 0; s < shots.size(); ++s) {
            for (size_t v = 0; v < std::size(kVisions); ++v) {
                for (int y = 0; y < kCellH; ++y) {
                    for (int x = 0; x < kCellW; ++x) {
                        const int row = static_cast<int>(std::size(kVisions) - 1 - v);
                        sheet.SetPixel(static_cast<int>(s) * kCellW + x, row * kCellH + y,
                                       Simulate(shots[s].GetPixel(x * 2, y * 2), kVisions[v]));
                    }
                }
            }
        }
        ASSERT_TRUE(SavePng(sheet, std::string(dir) + "/crop_stages.png"));
    }
}

// The measure itself: a red and a green of the same lightness are told apart by hue alone,
// and the measure must not count them as apart; a light and a dark grey, or a plain and a
// striped patch, it must.
TEST(ColourVisionMeasure, HueAloneIsNotApartButLightnessOrPatternIs) {
    auto patch = [](Vec4 a, Vec4 b, int stripe) {
        Texture t("Patch", 32, 32);
        t.Generate([&](int, int y) { return stripe > 0 && (y / stripe) % 2 ? b : a; });
        return t;
    };
    // Lightness-matched sRGB red and green (both L* about 54).
    const Texture red = patch({0.85f, 0.35f, 0.3f, 1}, {}, 0);
    const Texture green = patch({0.4f, 0.55f, 0.3f, 1}, {}, 0);
    const Texture lightGrey = patch({0.7f, 0.7f, 0.7f, 1}, {}, 0);
    const Texture darkGrey = patch({0.45f, 0.45f, 0.45f, 1}, {}, 0);
    const Texture plain = patch({0.5f, 0.5f, 0.5f, 1}, {}, 0);
    const Texture striped = patch({0.45f, 0.45f, 0.45f, 1}, {0.55f, 0.55f, 0.55f, 1}, 2);
    struct Case {
        const char* name;
        const Texture* a;
        const Texture* b;
        bool apart;
    };
    const Case cases[] = {{"red and green", &red, &green, false},
                          {"light and dark grey", &lightGrey, &darkGrey, true},
                          {"plain and striped", &plain, &striped, true}};
    for (const Case& c : cases) {
        // The red and the green are matched for typical eyes; the others hold for all.
        for (Vision v : c.apart ? std::vector<Vision>(std::begin(kVisions), std::end(kVisions))
                                : std::vector<Vision>{Vision::Typical}) {
            EXPECT_EQ(
                ApartWithoutHue(Measure(*c.a, 0, 0, 32, 32, v), Measure(*c.b, 0, 0, 32, 32, v)),
                c.apart)
                << c.name;
        }
    }
    // Typical vision tells the red from the green; a deuteranope all but loses it.
    auto hueGap = [&](Vision v) {
        const Vec4 r = Simulate(red.GetPixel(0, 0), v), g = Simulate(green.GetPixel(0, 0), v);
        return std::fabs(r.x - g.x) + std::fabs(r.y - g.y) + std::fabs(r.z - g.z);
    };
    EXPECT_GT(hueGap(Vision::Typical), 0.5f);
    EXPECT_LT(hueGap(Vision::Deuteranopia), 0.25f);
}

}  // namespace
}  // namespace furrow::test
