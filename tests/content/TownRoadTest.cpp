// The town's way from the start to the market, as a driver reads it: each road shows a dark
// surface with its lines, and at each end of a road and where two roads meet a fingerpost
// stands beside the way, pointing toward the market as the guide arrow leads.

#include <cmath>
#include <filesystem>

#include "content/levels/LevelFile.h"
#include "content/scenes/TownRoads.h"
#include "game/level/SceneNames.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";

class TownRoadTest : public FarmTest {
protected:
    void SetUp() override {
        const LevelLoadResult town = LoadLevelFile(kLevels / "city.json");
        ASSERT_TRUE(town.level) << town.error;
        for (const SceneryItem& item : town.level->scenery) {
            if (item.kind == SceneryKind::Road) {
                roads.push_back(item);
            }
        }
        for (const ZoneLayout& zone : town.level->zones) {
            if (zone.machineType == MachineType::Trolly) {
                bay = zone.centre;
            }
        }
        ASSERT_GE(roads.size(), 2u);
        RegisterScenes(engine.scenes(), {}, kLevels);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(SceneNames::Gameplay_city)));
        Step(2);
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
            SceneObject& o = r->object();
            if (o.name().starts_with(kRoadSignPrefix)) {
                signs.push_back(&o);
            }
        }
    }
    static SceneObject* Named(const std::string& name) {
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
            if (r->object().name() == name) {
                return &r->object();
            }
        }
        return nullptr;
    }

    // The sign standing nearest `at`, and how far it is.
    std::pair<SceneObject*, float> NearestSign(Vec3 at) const {
        SceneObject* best = nullptr;
        float distance = 1e9f;
        for (SceneObject* s : signs) {
            const Vec3 p = s->transform().position();
            const float d = std::hypot(p.x - at.x, p.z - at.z);
            if (d < distance) {
                distance = d;
                best = s;
            }
        }
        return {best, distance};
    }
    static Vec3 Pointing(const SceneObject& sign) {
        const Vec3 d = sign.transform().TransformDirection({1, 0, 0});
        const float len = std::hypot(d.x, d.z);
        return {d.x / len, 0, d.z / len};
    }
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::vector<SceneryItem> roads;
    Vec3 bay{};
    std::vector<SceneObject*> signs;
};

TEST_F(TownRoadTest, EveryRoadShowsItsSurfaceWithLines) {
    for (const SceneryItem& road : roads) {
        SCOPED_TRACE(road.name);
        SceneObject* surface = Named(road.name + kRoadSurfaceSuffix);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->activeInHierarchy());
        const auto* r = surface->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        EXPECT_LT(Flat(surface->transform().position(), road.position), 0.01f);
        // As long and wide as the road, and over the strip it lies on.
        const Bounds& b = r->mesh->bounds();
        EXPECT_NEAR(b.size().x, road.size.x, 0.05f);
        EXPECT_NEAR(b.size().z, road.size.z, 0.05f);
        EXPECT_GT(b.max().y, 0.04f);
        // Light lines over the dark surface: the edge lines at least, down the whole length.
        float darkest = 1;
        int light = 0;
        for (const Vertex& v : r->mesh->vertices) {
            const float grey = (v.colour.x + v.colour.y + v.colour.z) / 3;
            darkest = std::min(darkest, grey);
            light += grey > 0.8f;
        }
        EXPECT_LT(darkest, 0.35f) << "a dark surface";
        EXPECT_GE(light, 2 * 24) << "two lines, each a box";
    }
}

TEST_F(TownRoadTest, ASignStandsBesideEveryTurnAndPointsTowardTheMarket) {
    ASSERT_FALSE(signs.empty());
    // The turns: each end of every road that is followed, and where two roads overlap (the
    // town's roads run east and west, so their overlaps are boxes).
    std::vector<Vec3> turns;
    for (const SceneryItem& r : roads) {
        ASSERT_EQ(r.yaw, 0) << r.name;
        if (r.size.z <= 8) {
            turns.push_back(r.position + Vec3{r.size.x * 0.5f, 0, 0});
            turns.push_back(r.position - Vec3{r.size.x * 0.5f, 0, 0});
        }
    }
    for (size_t i = 0; i < roads.size(); ++i) {
        for (size_t j = i + 1; j < roads.size(); ++j) {
            const SceneryItem& a = roads[i];
            const SceneryItem& b = roads[j];
            const float x0 = std::max(a.position.x - a.size.x / 2, b.position.x - b.size.x / 2);
            const float x1 = std::min(a.position.x + a.size.x / 2, b.position.x + b.size.x / 2);
            const float z0 = std::max(a.position.z - a.size.z / 2, b.position.z - b.size.z / 2);
            const float z1 = std::min(a.position.z + a.size.z / 2, b.position.z + b.size.z / 2);
            if (x0 < x1 && z0 < z1) {
                turns.push_back({(x0 + x1) / 2, 0, (z0 + z1) / 2});
            }
        }
    }
    for (const Vec3 turn : turns) {
        SCOPED_TRACE(testing::Message() << "turn at " << turn.x << ", " << turn.z);
        const auto [sign, distance] = NearestSign(turn);
        ASSERT_NE(sign, nullptr);
        EXPECT_LT(distance, 11) << "a sign at the turn";
    }
    for (const SceneObject* sign : signs) {
        SCOPED_TRACE(sign->name());
        const Vec3 at = sign->transform().position();
        const Vec3 way = Pointing(*sign);
        // Off the way itself, beside a road.
        for (const SceneryItem& r : roads) {
            if (r.size.z <= 8) {
                EXPECT_FALSE(std::fabs(at.x - r.position.x) < r.size.x / 2 &&
                             std::fabs(at.z - r.position.z) < r.size.z / 2)
                    << "not on " << r.name;
            }
        }
        // Going the way it points brings the driver nearer the market...
        EXPECT_LT(Flat(at + way * 5, bay), Flat(at, bay) - 2);
        // ... and it is the way the guide arrow leads from there.
        const Vec3 lead = AlongTheRoad(roads, at, bay);
        const float len = Flat(lead, at);
        ASSERT_GT(len, 1);
        EXPECT_GT((way.x * (lead.x - at.x) + way.z * (lead.z - at.z)) / len, 0.95f);
    }
}

}  // namespace
}  // namespace furrow::content::test
