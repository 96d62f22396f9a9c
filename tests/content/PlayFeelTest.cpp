// How the sandbox feels to drive and to look at: vehicles come to rest when the throttle is
// let go, parked machines and fences are solid to everything a vehicle carries, and every
// camera mode frames the work from above the ground.

#include <algorithm>
#include <limits>

#include "content/scenes/Scenes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/camera/CameraController.h"
#include "game/camera/ViewCutaway.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/hud/NearFade.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

using Mode = CameraController::Mode;

class PlayFeelTest : public FarmTest {
protected:
    FarmVehicle Driven() {
        Level_Manager& level = *Level_Manager::instance();
        return VehicleOf(*level.playerVehicles[static_cast<size_t>(Level_Manager::vehicle)]);
    }
    FarmingMachineryPart& Parked(MachineType machine) {
        return *Level_Manager::instance()
                    ->playerTools[static_cast<size_t>(machine) - 2]
                    ->GetComponent<FarmingMachineryPart>();
    }
    void Throttle(float t) { feed().SetAxis("Vertical", InputSources::Script, t); }
    // Seconds until the vehicle stands still, at most `limit`.
    float RollOut(const FarmVehicle& v, float limit = 20) {
        float t = 0;
        while (std::fabs(v.controller->speed()) > 0.001f && t < limit) {
            Step();
            t += kFrame;
        }
        return t;
    }
    CameraController& Cam() { return *FindObjectOfType<CameraController>(); }
    Camera& Lens() { return *Camera::main(); }
    Vec3 CamPos() { return Cam().transform().position(); }
    // b - a in degrees, wrapped into (-180, 180].
    static float AngleDelta(float a, float b) {
        float d = std::fmod(b - a, 360.0f);
        if (d > 180.0f) {
            d -= 360.0f;
        } else if (d <= -180.0f) {
            d += 360.0f;
        }
        return d;
    }
    static Vec3 Ahead(const Transform& t) {
        Vec3 f = t.forward();
        f.y = 0;
        return f.Normalized();
    }
    // Whether the point is seen, not only in the frame: nothing solid on the way (scenery,
    // parked machines) and the driven vehicle's own body, as drawn, not in front of it.
    bool InSight(Vec3 point) {
        const Vec3 from = CamPos();
        const Vec3 d = point - from;
        const float length = d.Length() - 0.05f;
        RaycastHit hit;
        if (PhysicsWorld::Current()->Raycast(from, d.Normalized(), length, 1u << kObstacleLayer,
                                             hit, TriggerQuery::Ignore)) {
            return false;
        }
        const SceneObject& body = *Driven().object;
        const Mesh& mesh = *body.GetComponent<MeshRenderer>()->mesh;
        const Mat4 toWorld = body.transform().localToWorldMatrix();
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 a = toWorld.TransformPoint(mesh.vertices[mesh.indices[i]].position);
            const Vec3 b = toWorld.TransformPoint(mesh.vertices[mesh.indices[i + 1]].position);
            const Vec3 c = toWorld.TransformPoint(mesh.vertices[mesh.indices[i + 2]].position);
            if (SegmentHitsTriangle(from, d.Normalized(), length, a, b, c)) {
                return false;
            }
        }
        return true;
    }
    static bool SegmentHitsTriangle(Vec3 o, Vec3 dir, float length, Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 p = Cross(dir, e2);
        const float det = Dot(e1, p);
        if (std::fabs(det) < 1e-8f) {
            return false;
        }
        const Vec3 t = o - a;
        const float u = Dot(t, p) / det;
        const Vec3 q = Cross(t, e1);
        const float v = Dot(dir, q) / det;
        const float along = Dot(e2, q) / det;
        return u >= 0 && v >= 0 && u + v <= 1 && along > 0 && along < length;
    }
    bool OnScreen(Vec3 point) {
        const Vec2 size{1280, 720};
        const Vec3 p = Lens().WorldToScreenPoint(point, size);
        return p.z > 0 && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
    }
};

TEST_F(PlayFeelTest, ALetGoThrottleBringsTheVehiclesToRestWithinAFewMetres) {
    OpenSandbox();
    for (int vehicle = 0; vehicle < 3; ++vehicle) {
        if (vehicle > 0) {
            Press("ChangeVehicle");
        }
        const FarmVehicle v = Driven();
        ASSERT_TRUE(v.controller->canControl);
        // Out in the open, away from the yard and the fields.
        v.controller->Teleport({-10.0f * static_cast<float>(vehicle), 0, -30},
                               Quat::Euler(0, 90, 0));
        Step();
        Throttle(1);
        Run(1.3f);
        const float speed = v.controller->speed();
        ASSERT_GT(speed, 2.5f);
        const Vec3 released = v.object->transform().position();
        Throttle(0);
        const float seconds = RollOut(v);
        const float rolled = (v.object->transform().position() - released).Length();
        EXPECT_LT(rolled, 3.0f) << v.object->name() << " rolled on from " << speed << " m/s";
        EXPECT_LT(seconds, 1.5f) << v.object->name();
    }
}

// Driving up to a machine and letting go of the throttle as the prompt appears leaves the
// tractor standing in the hitch zone, with no brake, and the machine can be hitched there.
struct HitchCase {
    MachineType machine;
    bool fromTheHitchSide;  // facing the machine's drawbar, rather than coming up behind it
};
void PrintTo(const HitchCase& c, std::ostream* os) {
    *os << static_cast<int>(c.machine) << (c.fromTheHitchSide ? " from the hitch side" : "");
}
class HitchStop : public PlayFeelTest, public ::testing::WithParamInterface<HitchCase> {};

TEST_P(HitchStop, LettingGoInTheHitchZoneStopsThereWithoutTheBrake) {
    OpenSandbox();
    const HitchCase& c = GetParam();
    const FarmVehicle tractor = Driven();
    FarmingMachineryPart& parked = Parked(c.machine);
    const Vec3 at = parked.transform().position();
    if (c.fromTheHitchSide) {
        tractor.controller->Teleport(at + Vec3{0, 0, 9}, Quat::Euler(0, 180, 0));
    } else {
        tractor.controller->Teleport(at - Vec3{0, 0, 9}, Quat::Identity());
    }
    Step();
    Throttle(1);
    for (int i = 0; i < 600 && !parked.inTrigger; ++i) {
        Step();
    }
    ASSERT_TRUE(parked.inTrigger);
    Throttle(0);
    // Coming to rest on its own, not by running into the machine.
    float last = tractor.controller->speed();
    float hardest = 0;
    for (int i = 0; i < 600 && std::fabs(last) > 0.001f; ++i) {
        Step();
        hardest = std::max(hardest, last - tractor.controller->speed());
        last = tractor.controller->speed();
    }
    EXPECT_LT(hardest, 0.2f) << "the tractor stopped against the machine";
    Step(2);
    EXPECT_TRUE(parked.inTrigger) << "rolled out of the zone";
    Press("Mount");
    EXPECT_EQ(tractor.machinery->_machineType, c.machine);
}

// The trolley is too long to come up behind: its zone ends close behind its bed, which a
// tractor arriving from that side runs into (and stops against, still in the zone).
INSTANTIATE_TEST_SUITE_P(Machines, HitchStop,
                         ::testing::Values(HitchCase{MachineType::Plowing_Machine, false},
                                           HitchCase{MachineType::Plowing_Machine, true},
                                           HitchCase{MachineType::Spraying_Machine, false},
                                           HitchCase{MachineType::Trolly, true}),
                         [](const auto& paramInfo) {
                             return "Case" + std::to_string(paramInfo.index);
                         });

// Full throttle at a parked machine from every side: the tractor stops against it.
struct ThroughCase {
    const char* what;
    Vec3 from;  // in the machine's space
    float yaw;  // of the tractor, relative to the machine's
};
void PrintTo(const ThroughCase& c, std::ostream* os) {
    *os << c.what;
}
class ParkedIsSolid : public PlayFeelTest, public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(ParkedIsSolid, TheTractorCannotDriveThroughAParkedMachine) {
    OpenSandbox();
    const ThroughCase& c = GetParam();
    const FarmVehicle tractor = Driven();
    FarmingMachineryPart& parked = Parked(MachineType::Plowing_Machine);
    const Transform& m = parked.transform();
    tractor.controller->Teleport(m.TransformPoint(c.from), Quat::Euler(0, c.yaw, 0));
    Step();
    const Vec3 start = tractor.object->transform().position();
    const Vec3 toMachine = (m.position() + m.rotation() * Vec3{0, 0, -1.5f}) - start;
    Throttle(1);
    Run(6);
    Throttle(0);
    const Vec3 travelled = tractor.object->transform().position() - start;
    const float along = Dot(travelled, toMachine.Normalized());
    EXPECT_LT(along, toMachine.Length()) << "the tractor's pivot reached the machine's middle";
    EXPECT_LT(tractor.controller->speed(), 0.5f) << "still moving: it passed the machine";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ParkedIsSolid,
    ::testing::Values(ThroughCase{"from behind", {0, 0, -12}, 0},
                      ThroughCase{"from the hitch side", {0, 0, 10}, 180},
                      ThroughCase{"from the left", {-8, 0, -1.5f}, 90},
                      // Off the centre line: only the side of the tractor meets the machine.
                      ThroughCase{"grazing it", {1.9f, 0, 10}, 180}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

// A fence stops what sticks out of a vehicle, not only its body.
TEST_F(PlayFeelTest, AWorkingHeaderAndAHitchedMachineStopAtTheFence) {
    OpenSandbox();
    // FenceNorth runs along z = 36, 0.3 m thick.
    constexpr float kFenceSouth = 36 - 0.15f;
    Press("ChangeVehicle");
    const FarmVehicle harvester = Driven();
    harvester.controller->Teleport({-30, 0, 20}, Quat::Identity());
    Step();
    harvester.machinery->InteractingObject->SetActive(true);  // the header, lowered
    Throttle(1);
    Run(8);
    Throttle(0);
    const float headerFront = harvester.object->transform().position().z + 3.7f;
    EXPECT_LE(headerFront, kFenceSouth + 0.05f) << "the header went through the fence";

    Press("ChangeVehicle");
    Press("ChangeVehicle");
    const FarmVehicle tractor = Driven();
    FarmingMachineryPart& plough = Parked(MachineType::Plowing_Machine);
    tractor.controller->Teleport(plough.transform().position() + Vec3{0, 0, 2}, Quat::Identity());
    Step(2);
    Press("Mount");
    ASSERT_EQ(tractor.machinery->_machineType, MachineType::Plowing_Machine);
    // Backing up to the fence with the plough behind.
    tractor.controller->Teleport({-6, 0, 26}, Quat::Euler(0, 180, 0));
    Step();
    Throttle(-1);
    Run(8);
    Throttle(0);
    const float ploughEnd = tractor.object->transform().position().z + 2.1f + 2.35f;
    EXPECT_LE(ploughEnd, kFenceSouth + 0.05f) << "the hitched plough went through the fence";
    EXPECT_GT(ploughEnd, kFenceSouth - 1.0f) << "stopped short of the fence";
}

// Full lock with the throttle held, from rest and from top speed: every vehicle comes about
// within its own length and a few metres, quickly enough to turn at a field's headland.
struct ComeAboutCase {
    int vehicle;  // in Level_Manager::playerVehicles order
    bool fromTopSpeed;
    float steer;
};
void PrintTo(const ComeAboutCase& c, std::ostream* os) {
    *os << "vehicle " << c.vehicle << (c.fromTopSpeed ? " from top speed" : " from rest")
        << ", steer " << c.steer;
}
class ComeAbout : public PlayFeelTest, public ::testing::WithParamInterface<ComeAboutCase> {};

TEST_P(ComeAbout, AFullLockUTurnFitsInTheVehiclesLengthAndAFewMetres) {
    const ComeAboutCase& c = GetParam();
    OpenSandbox();
    for (int i = 0; i < c.vehicle; ++i) {
        Press("ChangeVehicle");
    }
    const FarmVehicle v = Driven();
    // Heading east across open grass south of the farm.
    v.controller->Teleport({-30, 0, -50}, Quat::Euler(0, 90, 0));
    Step();
    if (c.fromTopSpeed) {
        Throttle(1);
        for (int i = 0; i < 1200 && v.controller->speed() < v.controller->maxSpeed - 0.01f; ++i) {
            Step();
        }
        ASSERT_GE(v.controller->speed(), v.controller->maxSpeed - 0.01f);
    }
    const Vec3 start = v.object->transform().position();
    const float startHeading = v.controller->heading();
    Throttle(1);
    feed().SetAxis("Horizontal", InputSources::Script, c.steer);
    float seconds = 0;
    float wide = 0;  // how far the pivot got from the line it came in on
    while (std::fabs(AngleDelta(startHeading, v.controller->heading())) < 179 && seconds < 30) {
        Step();
        seconds += kFrame;
        wide = std::max(wide, std::fabs(v.object->transform().position().z - start.z));
        if (seconds > 1) {
            ASSERT_GT(v.controller->speed(), 0.5f) << "stopped against something";
        }
    }
    feed().SetAxis("Horizontal", InputSources::Script, 0);
    Throttle(0);
    const float bound = v.controller->length + 5;
    EXPECT_LE(wide, bound) << v.object->name() << " needed " << wide << " m to come about";
    EXPECT_LE(seconds, 5.0f) << v.object->name();
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ComeAbout,
                         ::testing::Values(ComeAboutCase{0, false, 1}, ComeAboutCase{0, true, -1},
                                           ComeAboutCase{1, false, -1}, ComeAboutCase{1, true, 1},
                                           ComeAboutCase{2, true, -1}),
                         [](const auto& paramInfo) {
                             return "Case" + std::to_string(paramInfo.index);
                         });

// Driven into the north fence and held there, then steered with the throttle still held:
// the vehicle swings off the fence and drives away along it, without reversing and without
// any corner of its nose passing the fence.
struct SteerFreeCase {
    int vehicle;
    float yaw;  // of the approach; 0 runs straight at the fence
    float steer;
};
void PrintTo(const SteerFreeCase& c, std::ostream* os) {
    *os << "vehicle " << c.vehicle << " at " << c.yaw << " steering " << c.steer;
}
class SteerFree : public PlayFeelTest, public ::testing::WithParamInterface<SteerFreeCase> {};

TEST_P(SteerFree, AVehicleAgainstTheFenceSteersAwayFromIt) {
    const SteerFreeCase& c = GetParam();
    OpenSandbox();
    for (int i = 0; i < c.vehicle; ++i) {
        Press("ChangeVehicle");
    }
    const FarmVehicle v = Driven();
    VehicleController& car = *v.controller;
    // FenceNorth runs along z = 36, 0.3 m thick.
    constexpr float kFenceSouth = 36 - 0.15f;
    car.Teleport({0, 0, 27}, Quat::Euler(0, c.yaw, 0));
    Step();
    Throttle(1);
    Run(5);
    ASSERT_EQ(car.speed(), 0.0f) << "never reached the fence";
    const Vec3 stuck = v.object->transform().position();
    const float stuckHeading = car.heading();
    Run(1);
    ASSERT_EQ(v.object->transform().position(), stuck) << "pressed on, it stays put";

    feed().SetAxis("Horizontal", InputSources::Script, c.steer);
    for (int i = 0; i < 5 * 60; ++i) {
        Step();
        const Transform& t = v.object->transform();
        for (const float side : {-0.5f, 0.5f}) {
            const Vec3 corner =
                t.TransformPoint({car.width * side, 0, car.length * 0.5f + car.frontOverhang});
            ASSERT_LE(corner.z, kFenceSouth + 0.05f) << "frame " << i << ": through the fence";
        }
    }
    feed().SetAxis("Horizontal", InputSources::Script, 0);
    const float turned = std::fabs(AngleDelta(stuckHeading, car.heading()));
    EXPECT_GT(turned, 60.0f) << v.object->name() << " turned only " << turned;
    EXPECT_GT((v.object->transform().position() - stuck).Length(), 4.0f)
        << v.object->name() << " is still at the fence";
    EXPECT_GT(car.speed(), 1.0f) << "not driving away";
    Throttle(0);
}

INSTANTIATE_TEST_SUITE_P(Approaches, SteerFree,
                         ::testing::Values(SteerFreeCase{0, 0, 1}, SteerFreeCase{0, 0, -1},
                                           SteerFreeCase{0, 30, 1}, SteerFreeCase{0, 30, -1},
                                           SteerFreeCase{1, 0, 1}, SteerFreeCase{2, -20, -1}),
                         [](const auto& paramInfo) {
                             return "Case" + std::to_string(paramInfo.index);
                         });

TEST_F(PlayFeelTest, TheChaseViewShowsTheMachineAheadAndTheHeaderAtWork) {
    OpenSandbox();
    const FarmVehicle tractor = Driven();
    FarmingMachineryPart& plough = Parked(MachineType::Plowing_Machine);
    // Coming up to the plough: its body and the ground just past it are in sight.
    tractor.controller->Teleport(plough.transform().position() - Vec3{0, 0, 12}, Quat::Identity());
    Step();
    Throttle(0.5f);
    Run(2);
    Throttle(0);
    Run(1);
    // The top of its body.
    const Vec3 machine = plough.transform().position() + Vec3{0, 1.45f, -1.5f};
    EXPECT_TRUE(OnScreen(machine));
    EXPECT_TRUE(InSight(machine)) << "the cab hides the machine being approached";
    const Vec3 beyond = plough.transform().position() + Vec3{0, 0.1f, 6};
    EXPECT_TRUE(OnScreen(beyond)) << "the road past the machine is off screen";
    // Still in sight over the cab once the tractor has rolled up into its hitch zone.
    Throttle(0.5f);
    for (int i = 0; i < 600 && !plough.inTrigger; ++i) {
        Step();
    }
    Throttle(0);
    Run(2);
    ASSERT_TRUE(plough.inTrigger);
    EXPECT_TRUE(InSight(machine)) << "the cab hides the machine about to be hitched";

    // Hitched and at work: the plough behind the tractor and the field around are in the
    // picture.
    Press("Mount");
    ASSERT_EQ(tractor.machinery->_machineType, MachineType::Plowing_Machine);
    Press("Start");
    Throttle(1);
    Run(2);
    const Transform& t = tractor.object->transform();
    for (const Vec3 local : {Vec3{0, 0.3f, -3.7f}, Vec3{-2.5f, 0, -6}, Vec3{2.5f, 0, 8}}) {
        EXPECT_TRUE(OnScreen(t.TransformPoint(local))) << local.x << ", " << local.z;
    }
    EXPECT_TRUE(InSight(t.TransformPoint({0, 0.3f, -3.7f}))) << "the plough at work is hidden";
    Throttle(0);

    // A harvester working: both ends of the header, which is wider than the harvester, and
    // the crop just ahead of it are in sight.
    Press("ChangeVehicle");
    const FarmVehicle harvester = Driven();
    Press("Start");
    ASSERT_TRUE(harvester.machinery->isReady);
    Throttle(1);
    Run(3);
    const Transform& h = harvester.object->transform();
    for (const Vec3 local : {Vec3{-1.8f, 0.6f, 3.6f}, Vec3{1.8f, 0.6f, 3.6f}, Vec3{0, 0, 10}}) {
        const Vec3 p = h.TransformPoint(local);
        EXPECT_TRUE(OnScreen(p)) << local.x << ", " << local.z;
        EXPECT_TRUE(InSight(p)) << "hidden behind the cab: " << local.x << ", " << local.z;
    }
}

// Driving each vehicle about the farm, with turns both ways: the chase view keeps the
// horizon in the upper part of the picture (the sky shows, the ground ahead fills the rest)
// and the ground far enough ahead to steer by is in the picture.
TEST_F(PlayFeelTest, TheChaseViewKeepsTheHorizonInTheUpperPartOverADrive) {
    OpenSandbox();
    const Vec2 size{1280, 720};
    for (int vehicle = 0; vehicle < 3; ++vehicle) {
        if (vehicle > 0) {
            Press("ChangeVehicle");
        }
        const FarmVehicle v = Driven();
        v.controller->Teleport({-60, 0, -55}, Quat::Euler(0, 90, 0));
        Step();
        ASSERT_EQ(Cam().mode, Mode::SmoothFollow);
        Throttle(1);
        float highest = 1, lowest = 0;  // of the horizon, as a share of the height from the top
        for (int i = 0; i < 14 * 60; ++i) {
            // Weaving: bends one way and the other.
            const float steer = 0.6f * std::cos(static_cast<float>(i) * kFrame * 2 * kPi / 6);
            feed().SetAxis("Horizontal", InputSources::Script, steer);
            Step();
            if (i < 3 * 60) {
                continue;  // the view settling behind the vehicle
            }
            const Transform& cam = Cam().transform();
            const Vec3 far = CamPos() + Ahead(cam) * 5000.0f;
            const Vec3 p = Lens().WorldToScreenPoint(far, size);
            ASSERT_GT(p.z, 0.0f);
            const float fromTop = 1 - p.y / size.y;
            highest = std::min(highest, fromTop);
            lowest = std::max(lowest, fromTop);
            const Transform& t = v.object->transform();
            const Vec3 ahead = t.position() + Ahead(t) * 30.0f;
            ASSERT_TRUE(OnScreen(ahead)) << v.object->name() << " frame " << i
                                         << ": the ground 30 m ahead is out of the picture";
        }
        feed().SetAxis("Horizontal", InputSources::Script, 0);
        Throttle(0);
        Run(3);
        EXPECT_GE(highest, 0.08f) << v.object->name() << ": the horizon at the very top";
        EXPECT_LE(lowest, 0.42f) << v.object->name() << ": the horizon sank to the middle";
    }
}

// The guide arrow, pointing to goals on every side while each vehicle weaves about, is
// drawn above the vehicle in the picture and never over it.
TEST_F(PlayFeelTest, TheGuideArrowIsNeverDrawnOverTheDrivenVehicle) {
    OpenSandbox();
    const Vec2 size{1280, 720};
    Transform* found = Cam().transform().Find("GoalArrow");
    ASSERT_NE(found, nullptr);
    SceneObject& arrow = found->object();
    SceneObject& goal = engine.scenes().active().CreateObject("Goal");
    // The screen rectangle of a mesh's bounds as drawn at its object.
    auto onScreen = [&](const SceneObject& o) {
        const Bounds b = o.GetComponent<MeshRenderer>()->mesh->bounds();
        const Mat4 m = o.transform().localToWorldMatrix();
        Rect r{1e9f, 1e9f, 0, 0};
        float x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                              (i & 4) ? b.max().z : b.min().z};
            const Vec3 p = Lens().WorldToScreenPoint(m.TransformPoint(corner), size);
            r.x = std::min(r.x, p.x);
            r.y = std::min(r.y, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        r.width = x1 - r.x;
        r.height = y1 - r.y;
        return r;
    };
    const Vec3 goals[] = {{60, 0, -55}, {-60, 0, -55}, {0, 0, 30}, {0, 0, -79}};
    for (int vehicle = 0; vehicle < 3; ++vehicle) {
        if (vehicle > 0) {
            Press("ChangeVehicle");
        }
        const FarmVehicle v = Driven();
        v.controller->Teleport({-40, 0, -55}, Quat::Euler(0, 90, 0));
        Step();
        Throttle(1);
        for (int i = 0; i < 8 * 60; ++i) {
            goal.transform().SetPosition(goals[(i / 120) % 4]);
            if (i % 120 == 0) {
                Level_Manager::instance()->UpdateDirectionalArrow(goal.transform());
            }
            const float steer = 0.5f * std::cos(static_cast<float>(i) * kFrame * 2 * kPi / 5);
            feed().SetAxis("Horizontal", InputSources::Script, steer);
            Step();
            if (i < 2 * 60) {
                continue;
            }
            ASSERT_TRUE(arrow.activeInHierarchy());
            const Rect a = onScreen(arrow);
            const Rect body = onScreen(*v.object);
            const bool apart = a.y > body.y + body.height || a.x > body.x + body.width ||
                               a.x + a.width < body.x || a.y + a.height < body.y;
            ASSERT_TRUE(apart) << v.object->name() << " frame " << i << ": the arrow at " << a.x
                               << ", " << a.y << " (" << a.width << " x " << a.height
                               << ") covers the vehicle at " << body.x << ", " << body.y << " ("
                               << body.width << " x " << body.height << ")";
            ASSERT_GT(a.y, body.y) << "the arrow is drawn below the vehicle";
        }
        feed().SetAxis("Horizontal", InputSources::Script, 0);
        Throttle(0);
        Run(3);
    }
}

// A machine's highlight arrow fades out as the camera comes close and is whole again from
// farther off, turned to show the camera its face.
TEST_F(PlayFeelTest, AMachinesHighlightFadesOutCloseToTheCamera) {
    OpenSandbox();
    FarmingMachineryPart& plough = Parked(MachineType::Plowing_Machine);
    plough.EnableParticle();
    SceneObject& highlight = *plough._particle;
    auto* fade = highlight.GetComponent<NearFade>();
    ASSERT_NE(fade, nullptr);
    auto* drawn = highlight.GetComponent<MeshRenderer>();
    Cam().SetEnabled(false);  // the lens placed by hand
    const Vec3 at = highlight.transform().position();
    struct Case {
        float distance;
        float least, most;  // of the share drawn
    };
    for (const Case c : {Case{40, 1, 1}, Case{3, 0, 0}, Case{7.5f, 0.2f, 0.8f}, Case{40, 1, 1}}) {
        Cam().transform().SetPosition(at + Vec3{0, 0.5f, -c.distance});
        Cam().transform().LookAt(at);
        Step();
        EXPECT_GE(fade->shown(), c.least) << c.distance << " m";
        EXPECT_LE(fade->shown(), c.most) << c.distance << " m";
        EXPECT_EQ(drawn->enabled(), c.most > 0) << c.distance << " m";
        if (c.most > 0) {
            EXPECT_NEAR(drawn->material()->color().w, fade->shown(), 1e-4f);
            // Its face (the arrow's up before its downward tilt) turned toward the lens.
            const Vec3 faceNormal = highlight.transform().up();
            const Vec3 toLens = (CamPos() - at).Normalized();
            EXPECT_GT(Dot(faceNormal, toLens), 0.9f) << c.distance << " m";
        }
    }
}

TEST_F(PlayFeelTest, ReversingKeepsTheChaseCameraBehindTheHeading) {
    OpenSandbox();
    const FarmVehicle tractor = Driven();
    tractor.controller->Teleport({-10, 0, -10}, Quat::Euler(0, 90, 0));
    Step();
    // Out along the heading, to a stop, and back the way it came.
    Throttle(1);
    Run(2);
    Throttle(0);
    Run(2);
    Throttle(-1);
    for (int i = 0; i < 240; ++i) {
        Step();
        const Vec3 heading = Ahead(tractor.object->transform());
        const Vec3 view = Ahead(Cam().transform());
        ASSERT_GT(Dot(heading, view), 0.8f) << "frame " << i << ": the view turned round";
        const Vec3 behind = tractor.object->transform().position() - CamPos();
        ASSERT_GT(Dot(heading, behind), 0.0f) << "frame " << i;
    }
    EXPECT_LT(tractor.controller->speed(), -2.0f);
}

// A drag across half the screen turns the orbit a quarter of the way round (a drag across
// all of it, half way): by mouse, on open ground or on the look pad, or by a finger on the
// look pad; quick or slow; the picture follows the same way the drag went.
struct OrbitDragCase {
    const char* what;
    bool finger;
    Vec2 from;  // screen pixels, origin bottom-left
    int frames;
};
void PrintTo(const OrbitDragCase& c, std::ostream* os) {
    *os << c.what;
}
class OrbitDrag : public PlayFeelTest, public ::testing::WithParamInterface<OrbitDragCase> {};

TEST_P(OrbitDrag, HalfTheScreenAcrossTurnsTheViewAQuarterRound) {
    const OrbitDragCase& c = GetParam();
    Screen::SetSize(1280, 720);
    OpenSandbox();
    const FarmVehicle tractor = Driven();
    tractor.controller->Teleport({-10, 0, -40}, Quat::Euler(0, 90, 0));
    Step();
    Cam().mode = Mode::MouseOrbit;
    Run(3);
    const Vec3 before = Ahead(Cam().transform());
    const float orbitBefore = Cam().m_orbitX;

    const Vec2 step{640.0f / static_cast<float>(c.frames), 0};
    Vec2 at = c.from;
    if (c.finger) {
        feed().BeginTouch(3, at);
    } else {
        feed().SetPointer(at);
        Step();
        feed().SetMouseButton(0, true);
    }
    Step();
    for (int i = 0; i < c.frames; ++i) {
        at = at + step;
        if (c.finger) {
            feed().MoveTouch(3, at);
        } else {
            feed().SetPointer(at);
            feed().AddPointerMotion(step);
        }
        Step();
    }
    if (c.finger) {
        feed().EndTouch(3, at);
    } else {
        feed().SetMouseButton(0, false);
    }
    Run(3);
    EXPECT_NEAR(Cam().m_orbitX - orbitBefore, 90, 6) << c.what;
    const Vec3 after = Ahead(Cam().transform());
    // Turned right (clockwise seen from above) by about a quarter.
    const float turned = std::atan2(Cross(before, after).y, Dot(before, after)) * kRad2Deg;
    EXPECT_NEAR(turned, 90, 8) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, OrbitDrag,
    ::testing::Values(OrbitDragCase{"a mouse over open ground, slowly", false, {100, 650}, 60},
                      OrbitDragCase{"a mouse over the look pad, quickly", false, {400, 300}, 5},
                      OrbitDragCase{"a finger on the look pad", true, {400, 300}, 30},
                      OrbitDragCase{"a finger on the look pad, quickly", true, {420, 250}, 4}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

// Up the screen tilts the orbit over most of its range, and the wheel zooms it out far
// enough to see a whole field.
TEST_F(PlayFeelTest, TheOrbitTiltsAndZoomsOverAUsefulRange) {
    Screen::SetSize(1280, 720);
    OpenSandbox();
    Cam().mode = Mode::MouseOrbit;
    Run(1);
    auto tiltBy = [&](float pixels) {
        feed().SetPointer({100, 650});
        Step();
        feed().SetMouseButton(0, true);
        Step();
        for (int i = 0; i < 10; ++i) {
            feed().AddPointerMotion({0, pixels / 10});
            Step();
        }
        feed().SetMouseButton(0, false);
        Run(3);
        return Cam().m_orbitY;
    };
    const float low = tiltBy(720);
    const float high = tiltBy(-720);
    EXPECT_LE(low, 10.0f) << "a drag up the screen leaves the view looking down steeply";
    EXPECT_GE(high, 70.0f) << "a drag down the screen never looks down from above";
    // The same drag, half as long, tilts half as far.
    const float half = tiltBy(360);
    EXPECT_NEAR(high - half, 45, 5);

    for (int i = 0; i < 15; ++i) {
        feed().AddScroll(-1);  // towards the user: out
        Step();
    }
    Run(3);
    EXPECT_GE(Cam().orbitSettings.distance, 50.0f) << "fifteen notches barely zoom out";
    const Vec3 target = Driven().object->transform().position();
    EXPECT_GE(Distance(CamPos(), target), 45.0f);
}

// Parked where the barn stands between the chase camera and the tractor, the barn fades to
// a ghost (drawn see-through), and comes back whole once the tractor has moved on; scenery
// out of the way never fades.
TEST_F(PlayFeelTest, SceneryBetweenTheCameraAndTheVehicleFades) {
    OpenSandbox();
    const ViewCutaway* cutaway = Cam().GetComponent<ViewCutaway>();
    ASSERT_NE(cutaway, nullptr);
    Scene& scene = engine.scenes().active();
    ASSERT_NE(scene.Find("Scenery/Barn"), nullptr);
    SceneObject& barn = *scene.Find("Scenery/Barn");
    ASSERT_NE(scene.Find("Scenery/Tree11"), nullptr);
    SceneObject& farTree = *scene.Find("Scenery/Tree11");
    const FarmVehicle tractor = Driven();
    // South of the barn (at -22, -22, 12 deep), heading south: the camera behind it looks
    // down across the barn's roof.
    tractor.controller->Teleport({-22, 0, -36}, Quat::Euler(0, 180, 0));
    Run(2);
    EXPECT_LE(cutaway->Shown(barn), 0.3f) << "the barn hides the tractor";
    auto* drawn = barn.GetComponent<MeshRenderer>();
    EXPECT_LT(drawn->material()->color().w, 0.5f);
    EXPECT_TRUE(drawn->material()->transparent());
    EXPECT_EQ(cutaway->Shown(farTree), 1.0f);

    tractor.controller->Teleport({20, 0, -40}, Quat::Euler(0, 90, 0));
    Run(2);
    EXPECT_EQ(cutaway->Shown(barn), 1.0f) << "the barn stays a ghost";
    EXPECT_FALSE(drawn->material()->transparent());
}

// The guide arrow leads to a far goal along the farm's road: onto it first, then along it
// a little way ahead, and straight at goals that are near or that no road runs toward.
TEST(GuideAlongTheRoad, PointsOntoTheRoadThenAlongItToAFarGoal) {
    const std::vector<SceneryItem> roads = [] {
        std::vector<SceneryItem> r;
        for (const SceneryItem& item : DefaultFarmScenery()) {
            if (item.kind == SceneryKind::Road) {
                r.push_back(item);
            }
        }
        return r;
    }();
    // The main road runs east-west along z = -6, from x = -75 to 75, 6 m wide.
    struct Case {
        const char* what;
        Vec3 from, goal, aim;
    };
    for (const Case& c : {
             Case{"a near goal", {0, 0, -20}, {10, 0, -20}, {10, 0, -20}},
             Case{"off the road: onto it, on toward the goal",
                  {-60, 0, -15},
                  {60, 0, -15},
                  {-52, 0, -6}},
             Case{"on the road: along it", {-60, 0, -6}, {60, 0, -15}, {-45, 0, -6}},
             Case{"the way runs the other way", {40, 0, -7}, {-70, 0, -20}, {25, 0, -6}},
             Case{"no road runs toward it", {0, 0, -40}, {0, 0, 60}, {0, 0, 60}},
         }) {
        const Vec3 aim = AlongTheRoad(roads, c.from, c.goal);
        EXPECT_NEAR(aim.x, c.aim.x, 0.01f) << c.what;
        EXPECT_NEAR(aim.z, c.aim.z, 0.01f) << c.what;
    }
}

// Tilting and scrolling the orbit every way it goes: the lens stays above the ground and
// outside the barn the tractor stands beside.
TEST_F(PlayFeelTest, TheOrbitNeverGoesUnderTheGroundOrIntoTheScenery) {
    OpenSandbox();
    const FarmVehicle tractor = Driven();
    // The barn stands at (-22, -22), 8 wide and 12 deep.
    tractor.controller->Teleport({-15, 0, -22}, Quat::Euler(0, 0, 0));
    Step();
    Cam().mode = Mode::MouseOrbit;
    std::vector<Bounds> solids;
    for (BoxCollider* c : FindObjectsOfType<BoxCollider>()) {
        if (!c->isTrigger() && c->object().layer() == kObstacleLayer) {
            solids.push_back(c->bounds());
        }
    }
    ASSERT_FALSE(solids.empty());
    float lowest = std::numeric_limits<float>::max();
    const float pitches[] = {-40, -10, 0, 10, 40};
    const float yaws[] = {0, 20, -35};
    const float scrolls[] = {-3, 0, 3};
    for (float scroll : scrolls) {
        for (float yaw : yaws) {
            for (float pitch : pitches) {
                for (int i = 0; i < 30; ++i) {
                    feed().AddAxisDelta("Mouse X", yaw / 5);
                    feed().AddAxisDelta("Mouse Y", pitch / 5);
                    feed().AddScroll(scroll);
                    Step();
                    const Vec3 p = CamPos();
                    lowest = std::min(lowest, p.y);
                    for (const Bounds& b : solids) {
                        ASSERT_FALSE(b.Contains(p)) << "the lens is inside scenery at " << p.x
                                                    << ", " << p.y << ", " << p.z;
                    }
                }
            }
        }
    }
    EXPECT_GE(lowest, 1.0f) << "the orbit went under the ground";
}

TEST_F(PlayFeelTest, TheFixedViewSitsAboveEachVehicleLookingAhead) {
    OpenSandbox();
    Cam().mode = Mode::Fixed;
    for (int vehicle = 0; vehicle < 3; ++vehicle) {
        if (vehicle > 0) {
            Press("ChangeVehicle");
        }
        Step();
        const Transform& v = Driven().object->transform();
        const Vec3 p = CamPos();
        const Vec3 local = v.InverseTransformPoint(p);
        EXPECT_GT(local.y, 2.4f) << v.object().name() << ": the view is not above the body";
        EXPECT_LT(std::fabs(local.x), 0.5f) << v.object().name();
        const Vec3 look = Cam().transform().forward();
        EXPECT_GT(Dot(look, v.forward()), 0.85f) << v.object().name() << " looks elsewhere";
        EXPECT_LT(look.y, -0.1f) << v.object().name() << ": the view shows the sky";
        // The ground a few metres ahead is in the picture.
        EXPECT_TRUE(OnScreen(v.TransformPoint({0, 0, 12}))) << v.object().name();
    }
}

}  // namespace
}  // namespace furrow::content::test
