#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/RaceDriver.h"
#include "app/Steering.h"
#include "content/art/FarmAssets.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/Field_Manager.h"
#include "game/level/GateControl.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/missions/DetectTrigger.h"
#include "game/missions/DetectTriggerTag.h"
#include "game/missions/MissionRegistry.h"

namespace furrow {

namespace {

constexpr InputSourceId kSource = InputSources::Script;
// These three are positions in Level_Manager::playerVehicles and are compared with
// Level_Manager::vehicle, so they have to follow the order of that list.
constexpr int kTractor = 0;
constexpr int kWheatHarvester = 1;
constexpr int kCornHarvester = 2;
// These three are positions in Level_Changer::panels. PanelShowing checks them against the list's
// size, so a shorter list reads as a panel that is not showing.
constexpr size_t kFailedPanel = 1;
constexpr size_t kCompletePanel = 2;
constexpr size_t kObjectivePanel = 3;
// A touch has to end under the id it began with, so menu taps and in-level taps share this one.
constexpr int kTouchId = 11;

// Aliveness is tested first so that a destroyed object is never dereferenced.
bool Showing(const Ref<SceneObject>& o) {
    return o.IsAlive() && o->activeInHierarchy();
}

bool PanelShowing(const Level_Changer& lc, size_t i) {
    return i < lc.panels.size() && Showing(lc.panels[i]);
}

// Where to tap an element: a rect at x 100 with width 60 gives x 130. An element without a
// RectTransform yields (0, 0), so callers should pass real UI elements.
Vec2 CentreOf(const SceneObject& element) {
    const RectTransform* r = element.GetComponent<RectTransform>();
    if (!r) {
        return {};
    }
    const Rect rect = r->screenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

// Flattens a pose onto the ground plane, dropping height. Yaw is in degrees, measured from +z
// towards +x: facing (0, 0, 1) gives 0 and facing (1, 0, 0) gives 90. The gate and zone tasks
// compute their own yaws with the same argument order.
GroundPose PoseOf(const SceneObject& o) {
    const Vec3 p = o.transform().position();
    const Vec3 f = o.transform().rotation() * Vec3{0, 0, 1};
    return {p.x, p.z, std::atan2(f.x, f.z) * 180 / kPi};
}

// Where a vehicle's working zone sits relative to the vehicle, and how big it is.
struct WorkZone {
    float forward = 0;  // metres ahead of the vehicle's origin (negative: behind)
    float right = 0;
    float width = 2;
    float depth = 1;
};

// The zone belongs to the equipment matching the current machine type, or to the vehicle's own
// machinery when there is no such equipment. Nothing is returned if the machinery, the part, its
// "WorkZone" child or the box is absent, and the Mow task then does nothing that frame.
std::optional<WorkZone> WorkZoneOf(SceneObject& vehicle) {
    FarmingMachinery* m = vehicle.GetComponent<FarmingMachinery>();
    if (!m) {
        return std::nullopt;
    }
    SceneObject* part = nullptr;
    if (MachineryEquipment* e = m->Equipment(m->_machineType)) {
        part = e->InteractingObject.Get();
    } else {
        part = m->InteractingObject.Get();
    }
    Transform* zone = part ? part->transform().Find("WorkZone") : nullptr;
    BoxCollider* box = zone ? zone->object().GetComponent<BoxCollider>() : nullptr;
    if (!box) {
        return std::nullopt;
    }
    // The centre goes through world space into the vehicle's frame, because the zone may hang on a
    // towed machine while the path is planned for the vehicle's origin.
    const Vec3 world = zone->TransformPoint(box->center());
    const Vec3 local = vehicle.transform().InverseTransformPoint(world);
    return WorkZone{local.z, local.x, box->size().x, box->size().z};
}

}  // namespace

// One level being played: its file, the plan made from it, and where in the plan it is.
struct Autoplay::LevelRun {
    enum class Kind {
        Confirm,       // tap the objective panel's button
        Switch,        // change vehicle until `vehicle` is driven
        Hitch,         // drive the tractor to the parked machine and press "Mount"
        StartMachine,  // press "Start" until the machine works
        OpenGate,      // drive to the gate and press "Mount" until it opens
        Mow,           // work `field` to the objective's share
        Zone,          // wait for the zone `name` to open, drive into it until reached
        WaitEnd,       // stand still until the result panel
    };
    struct Task {
        Kind kind;
        int vehicle = 0;
        MachineType machine = MachineType::Tractor;
        std::string name;
        float threshold = FieldObjective::kThreshold;
    };

    int level = 0;
    content::LevelDefinition def;
    std::vector<Task> plan;
    size_t step = 0;
    int wait = 0;      // frames to let pass before the next action
    int attempts = 0;  // presses made in the current task
    bool confirmed = false;
    bool tapped = false;
    float startTime = 0;
    int startCoins = 0;
    int frames = 0;
    int firstFrame = 0;
    Ref<Level_Changer> changer;
    PathFollower follower;
    bool pathSet = false;
    float stuckFor = 0;
    // The least of the path still to drive, and for how long it has not shrunk.
    float leastRemaining = std::numeric_limits<float>::max();
    float noHeadway = 0;
    float reverseFor = 0;
    bool backing = false;
    // Where the tractor's origin stands when hitched, ahead of the machine's origin, and how
    // far ahead of that it lines up before backing on.
    static constexpr float kHitchedAhead = 2.0f;
    static constexpr float kLineUp = 7.0f;
    static constexpr float kSquareUp = 4.0f;  // m of straight run into the line-up spot
    std::set<std::pair<int, int>> lanesDone;
    int tapFrame = -1;
    Vec2 tapAt{};

    Level_Manager* Manager() const { return Level_Manager::instance(); }

    SceneObject* Vehicle(int i) const {
        Level_Manager* lm = Manager();
        if (!lm || i < 0 || i >= static_cast<int>(lm->playerVehicles.size())) {
            return nullptr;
        }
        return lm->playerVehicles[static_cast<size_t>(i)].Get();
    }
    SceneObject* Driven() const { return Vehicle(Level_Manager::vehicle); }

    // Looks only beneath this level's own environment object, so the same name used in another
    // level's environment is not picked up.
    SceneObject* Named(const std::string& name) const {
        Level_Manager* lm = Manager();
        if (!lm || level >= static_cast<int>(lm->env_Objects.size())) {
            return nullptr;
        }
        SceneObject* env = lm->env_Objects[static_cast<size_t>(level)].EnvObject.Get();
        Transform* t = env ? env->transform().Find(name) : nullptr;
        return t ? &t->object() : nullptr;
    }

    Field_Manager* FieldNamed(const std::string& name) const {
        SceneObject* o = Engine::Current().scenes().active().Find(name);
        return o ? o->GetComponent<Field_Manager>() : nullptr;
    }

    // The activity at `index` of the level's mission, by name.
    std::string Activity(size_t index) const {
        return index < def.mission.activities.size() ? def.mission.activities[index] : "";
    }

    void Add(Kind kind, int vehicle = 0, MachineType machine = MachineType::Tractor,
             std::string name = {}, float threshold = FieldObjective::kThreshold) {
        plan.push_back({kind, vehicle, machine, std::move(name), threshold});
    }
    // The tractor's machine works every checked field.
    void WorkChecked(float threshold) {
        for (const auto* check : {&def.mission.wheat, &def.mission.corn}) {
            if (*check && (*check)->check) {
                Add(Kind::Mow, 0, MachineType::Tractor, (*check)->field, threshold);
            }
        }
    }
    void Harvest(const std::optional<content::FieldCheck>& check, int vehicle, float threshold) {
        if (check && check->check) {
            Add(Kind::Switch, vehicle);
            Add(Kind::StartMachine, vehicle);
            Add(Kind::Mow, vehicle, MachineType::Tractor, check->field, threshold);
        }
    }

    // What the autoplay does for each objective script, between confirming the objective and
    // waiting for the end.
    void PlanHitchAndWork(const MissionEntry& mission) {
        Add(Kind::Switch, kTractor);
        Add(Kind::Hitch, kTractor, def.mission.machineType.value_or(MachineType::Plaining_Machine));
        Add(Kind::StartMachine, kTractor);
        WorkChecked(mission.fieldThreshold);
    }
    void PlanHarvest(const MissionEntry& mission) {
        Harvest(def.mission.wheat, kWheatHarvester, mission.fieldThreshold);
        Harvest(def.mission.corn, kCornHarvester, mission.fieldThreshold);
    }
    void PlanTutorial(const MissionEntry& mission) {
        Add(Kind::Switch, kTractor);
        Add(Kind::OpenGate, kTractor, MachineType::Tractor, Activity(0));
        Add(Kind::Switch, kWheatHarvester);
        Add(Kind::StartMachine, kWheatHarvester);
        Add(Kind::Zone, kWheatHarvester, MachineType::Tractor, Activity(4));
        WorkChecked(mission.fieldThreshold);
    }
    void PlanDeliver(const std::vector<size_t>& zones) {
        Add(Kind::Switch, kTractor);
        Add(Kind::Hitch, kTractor, MachineType::Trolly);
        for (size_t zone : zones) {
            Add(Kind::Zone, kTractor, MachineType::Tractor, Activity(zone));
        }
    }
    void PlanOneDelivery(const MissionEntry& /*mission*/) { PlanDeliver({1}); }
    void PlanTwoDeliveries(const MissionEntry& /*mission*/) { PlanDeliver({1, 2}); }
    void PlanHarvestThenDeliver(const MissionEntry& mission) {
        PlanHarvest(mission);
        PlanDeliver({5, 6});
    }

    struct MissionPlan {
        std::string_view script;
        void (LevelRun::*plan)(const MissionEntry& mission);
    };
    static constexpr MissionPlan kPlans[] = {
        {Default_Script::kName, &LevelRun::PlanHarvest},
        {Tutorial_Script::kName, &LevelRun::PlanTutorial},
        {Tractor_Tutorial_Script::kName, &LevelRun::PlanHitchAndWork},
        {L1_Script::kName, &LevelRun::PlanHitchAndWork},
        {L2_Script::kName, &LevelRun::PlanOneDelivery},
        {L7_Script::kName, &LevelRun::PlanHarvestThenDeliver},
        {L10_Script::kName, &LevelRun::PlanTwoDeliveries},
    };
    static constexpr const MissionPlan* PlanFor(std::string_view script) {
        for (const MissionPlan& p : kPlans) {
            if (p.script == script) {
                return &p;
            }
        }
        return nullptr;
    }
    // By name, not through PlanFor: the sanitized build does not take an address compared
    // with null as a constant.
    static constexpr bool EveryMissionHasAPlan() {
        for (const MissionEntry& mission : kMissions) {
            bool found = false;
            for (const MissionPlan& p : kPlans) {
                found = found || p.script == mission.name;
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }

    void Plan();

    static const char* KindName(Kind k) {
        switch (k) {
            case Kind::Confirm:
                return "confirm the objective";
            case Kind::Switch:
                return "change vehicle";
            case Kind::Hitch:
                return "hitch";
            case Kind::StartMachine:
                return "start the machine";
            case Kind::OpenGate:
                return "open the gate";
            case Kind::Mow:
                return "work the field";
            case Kind::Zone:
                return "reach the zone";
            case Kind::WaitEnd:
                return "wait for the end";
        }
        return "";
    }

    // Logs the task about to start, then clears what belongs to the old one, so that no path,
    // press count or lane list carries over. On the last task it still advances, which leaves step
    // at the plan's size and makes Step return early.
    void Next() {
        if (step + 1 < plan.size()) {
            const Task& t = plan[step + 1];
            Log::Info("[autoplay] level " + std::to_string(level) + ", " +
                      std::to_string(Time::timeSinceLevelLoad - startTime) +
                      " s: " + KindName(t.kind) + (t.name.empty() ? "" : " " + t.name) +
                      (t.kind == Kind::Switch ? " to " + std::to_string(t.vehicle) : ""));
        }
        ++step;
        attempts = 0;
        pathSet = false;
        stuckFor = 0;
        backing = false;
        lanesDone.clear();
        follower.SetPath({}, 0, 0, true);
    }

    // Drives the current vehicle along the follower's path; handles being stuck against
    // something solid by backing off and asking for a new path.
    void Drive(InputFeed& feed, VehicleController& v, float dt) {
        if (reverseFor > 0) {
            reverseFor -= dt;
            feed.SetAxis("Vertical", kSource, -1);
            feed.SetAxis("Horizontal", kSource, 0);
            feed.SetButton("Brake", kSource, false);
            if (reverseFor <= 0) {
                pathSet = false;
            }
            return;
        }
        const DriveInput in = follower.Drive(v);
        feed.SetAxis("Vertical", kSource, in.throttle);
        feed.SetAxis("Horizontal", kSource, in.steer);
        feed.SetButton("Brake", kSource, in.brake);
        if (in.throttle > 0.3f && std::fabs(v.speed()) < 0.05f) {
            stuckFor += dt;
            if (stuckFor > 1.5f) {
                stuckFor = 0;
                reverseFor = 1.2f;
            }
        } else {
            stuckFor = 0;
        }
        // Grinding along something (the wheels turn, the path does not get shorter) is
        // stuck too.
        const float remaining = follower.Remaining();
        if (remaining < leastRemaining - 0.5f || remaining > leastRemaining + 1.0f) {
            leastRemaining = remaining;
            noHeadway = 0;
        } else if (in.throttle > 0.3f) {
            noHeadway += dt;
            if (noHeadway > 3.0f) {
                noHeadway = 0;
                leastRemaining = std::numeric_limits<float>::max();
                reverseFor = 1.2f;
            }
        }
    }

    void Hold(InputFeed& feed) {
        feed.SetAxis("Vertical", kSource, 0);
        feed.SetAxis("Horizontal", kSource, 0);
        feed.SetButton("Brake", kSource, true);
    }

    // Plans with a circle 30 percent wider than the vehicle needs at turning speed, so a radius of
    // 4 is planned as 5.2 and leaves the steering some room to correct.
    float TurnRadius(const VehicleController& v) const {
        return TurnRadiusAt(v, TurnSpeed(v)) * 1.3f;
    }
    // The path's bends are planned and driven at this same speed. Raising it here widens the
    // planned radius as well, and a vehicle with a maximum below 2.5 uses that maximum.
    static float TurnSpeed(const VehicleController& v) { return std::min(2.5f, v.maxSpeed); }
    static float Cruise(const VehicleController& v) { return v.maxSpeed * 0.85f; }

    // Plans from where the vehicle stands now to the given pose and replaces the follower's path.
    // With stop set, the path is meant to end at rest.
    void PathTo(const VehicleController& v, GroundPose to, bool stop) {
        follower.SetPath(ShortestTurningPath(PoseOf(v.object()), to, TurnRadius(v)), Cruise(v),
                         TurnSpeed(v), stop);
        pathSet = true;
    }

    // A long way to go: along the road, as a driver who sees it does, instead of straight
    // across whatever stands between. Onto the road strip that makes the shortest detour,
    // down its middle, and off it to the goal. False when no road serves (the goal is near,
    // or no road runs close by and toward it).
    bool RoadTo(const VehicleController& v, Vec2 goal) {
        constexpr float kFar = 40;       // m: nearer goals are driven to straight
        constexpr float kNearRoad = 15;  // m from the road's middle to get onto it
        constexpr float kMinRun = 20;    // m along it that make it worth taking
        const GroundPose here = PoseOf(v.object());
        const Vec2 from{here.x, here.z};
        auto distance = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
        if (distance(from, goal) < kFar) {
            return false;
        }
        float best = std::numeric_limits<float>::max();
        Vec2 entry, exit, along;
        const std::vector<content::SceneryItem> scenery =
            def.scenery.empty() ? content::DefaultFarmScenery() : def.scenery;
        for (const content::SceneryItem& item : scenery) {
            if (item.kind != content::SceneryKind::Road) {
                continue;
            }
            // Its middle line, along its long side.
            const float yaw = item.yaw * kPi / 180;
            const bool wide = item.size.x >= item.size.z;
            const Vec2 dir =
                wide ? Vec2{std::cos(yaw), -std::sin(yaw)} : Vec2{std::sin(yaw), std::cos(yaw)};
            const float half = (wide ? item.size.x : item.size.z) * 0.5f;
            const Vec2 c{item.position.x, item.position.z};
            auto project = [&](Vec2 p) {
                return std::clamp((p.x - c.x) * dir.x + (p.y - c.y) * dir.y, -half, half);
            };
            const float s0 = project(from);
            const float s1 = project(goal);
            if (std::fabs(s1 - s0) < kMinRun) {
                continue;
            }
            const float sign = s1 > s0 ? 1.0f : -1.0f;
            // Joined a little way on toward the goal, so the turn onto it has room.
            const float join = s0 + sign * std::min(8.0f, std::fabs(s1 - s0) * 0.5f);
            const Vec2 in{c.x + dir.x * join, c.y + dir.y * join};
            const Vec2 out{c.x + dir.x * s1, c.y + dir.y * s1};
            if (distance(from, in) > kNearRoad + 8) {
                continue;
            }
            const float cost = distance(from, in) + distance(out, goal);
            if (cost < best) {
                best = cost;
                entry = in;
                exit = out;
                along = {dir.x * sign, dir.y * sign};
            }
        }
        if (best == std::numeric_limits<float>::max() || best > distance(from, goal)) {
            return false;
        }
        const float heading = std::atan2(along.x, along.y) * 180 / kPi;
        const float radius = TurnRadius(v);
        std::vector<Vec2> path = ShortestTurningPath(here, {entry.x, entry.y, heading}, radius);
        AppendLine(path, entry, exit);
        const float finalYaw = std::atan2(goal.x - exit.x, goal.y - exit.y) * 180 / kPi;
        const std::vector<Vec2> off =
            ShortestTurningPath({exit.x, exit.y, heading}, {goal.x, goal.y, finalYaw}, radius);
        path.insert(path.end(), off.begin() + (off.empty() ? 0 : 1), off.end());
        follower.SetPath(std::move(path), Cruise(v), TurnSpeed(v), true);
        pathSet = true;
        return true;
    }

    // The lanes of a field for this vehicle's working zone, each as the pose where the
    // vehicle starts it and where it leaves it, driven north or south.
    struct Lane {
        // Shared by the northbound and southbound versions of one pass, so that NextLane can rule
        // out both when either has been chosen.
        int index;
        bool north;
        GroundPose start;
        GroundPose end;
    };
    std::vector<Lane> Lanes(const Field_Manager& field, const WorkZone& zone) const {
        std::vector<Lane> lanes;
        // Every field is laid out along the axes; its tiles tell its extent.
        float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
        for (Transform* t : field.transform().children()) {
            const Vec3 p = t->position();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        const float tile = content::FarmAssets::kTileSize;
        const int columns = static_cast<int>(std::lround((maxX - minX) / tile)) + 1;
        // Columns per pass: as many as the zone covers with room to wander.
        const int per = std::max(1, static_cast<int>(std::lround((zone.width - 0.4f) / tile)));
        const float extra = zone.depth * 0.5f + 2.0f;
        int index = 0;
        for (int c0 = 0; c0 < columns; c0 += per, ++index) {
            const int c1 = std::min(columns, c0 + per) - 1;
            const float x = minX + tile * 0.5f * static_cast<float>(c0 + c1);
            for (bool north : {true, false}) {
                Lane lane{index, north, {}, {}};
                const float sx = north ? x - zone.right : x + zone.right;
                const float f = zone.forward;
                const float z0 =
                    north ? minZ - tile * 0.5f - f - extra : maxZ + tile * 0.5f + f + extra;
                const float z1 =
                    north ? maxZ + tile * 0.5f - f + extra : minZ - tile * 0.5f + f - extra;
                lane.start = {sx, z0, north ? 0.0f : 180.0f};
                lane.end = {sx, z1, north ? 0.0f : 180.0f};
                lanes.push_back(lane);
            }
        }
        return lanes;
    }

    // Lanes whose tiles are all worked already need no pass.
    bool LaneWorked(const Field_Manager& field, const Lane& lane, const WorkZone& zone) const {
        const float tile = content::FarmAssets::kTileSize;
        // Undoes the sideways offset made in Lanes to get back the pass's centre line. The two
        // have to change together.
        const float x = lane.north ? lane.start.x + zone.right : lane.start.x - zone.right;
        // The half tile is a floor, so a zone narrower than one tile still looks at its own
        // column.
        const float half = std::max(zone.width * 0.5f, tile * 0.5f);
        for (Transform* t : field.transform().children()) {
            // The 0.2 taken off leaves out tiles at the zone's very edge, which neighbouring
            // passes can cover. A zone 2.4 wide checks tiles less than 1.0 from the centre line.
            if (std::fabs(t->position().x - x) < half - 0.2f) {
                const Crop_Entity* crop = t->object().GetComponent<Crop_Entity>();
                // Tiles without a Crop_Entity do not count as unworked.
                if (crop && !crop->Interacted) {
                    return false;
                }
            }
        }
        return true;
    }

    // The next pass over the field: of the lanes not yet worked, the one the vehicle reaches
    // by the shortest path; none once every lane is done.
    std::optional<Lane> NextLane(const VehicleController& v, const Field_Manager& field,
                                 const WorkZone& zone) {
        std::optional<Lane> best;
        float bestLength = std::numeric_limits<float>::max();
        const GroundPose here = PoseOf(v.object());
        for (const Lane& lane : Lanes(field, zone)) {
            // Either direction in the set rules out the whole pass, and a pass whose crops are all
            // worked is skipped even if it was never driven.
            if (lanesDone.count({lane.index, lane.north ? 1 : 0}) ||
                lanesDone.count({lane.index, lane.north ? 0 : 1}) ||
                LaneWorked(field, lane, zone)) {
                continue;
            }
            // Compares only the way to the lane's start. Both directions of a pass compete here,
            // so the nearer end usually decides which way it is driven.
            const float length = ShortestTurningLength(here, lane.start, TurnRadius(v));
            if (length < bestLength) {
                bestLength = length;
                best = lane;
            }
        }
        return best;
    }

    // Only presses. The release comes on a later frame from Step, or from BeforeFrame on the
    // complete panel, so one of them has to keep running and counting frames.
    void Tap(InputFeed& feed, const SceneObject& button) {
        tapAt = CentreOf(button);
        feed.BeginTouch(kTouchId, tapAt);
        tapFrame = frames;
    }

    // The objective panel's START, once the level holds behind it.
    void StepConfirm(InputFeed& feed, Level_Changer* lc) {
        if (lc && PanelShowing(*lc, kObjectivePanel)) {
            if (Transform* ok = lc->panels[kObjectivePanel]->transform().Find("Ok")) {
                Tap(feed, ok->object());
                tapped = true;
            }
            return;
        }
        // The scene's first frame still runs before the level holds itself behind the
        // panel; a level without a panel runs on its own after a moment.
        if (Time::timeScale > 0 && (tapped || frames > 30)) {
            confirmed = true;
            startTime = Time::timeSinceLevelLoad;
            Next();
        }
    }

    // Changes vehicle until the wanted one is driven.
    void StepSwitch(InputFeed& feed, const Task& task, VehicleController* v) {
        Hold(feed);
        if (Level_Manager::vehicle == task.vehicle) {
            Next();
        } else if (!v || std::fabs(v->speed()) < 0.5f) {
            feed.PressButton("ChangeVehicle");
            wait = 2;
        }
    }

    // Drives to the parked machine and hitches it.
    void StepHitch(InputFeed& feed, const Task& task, float dt, SceneObject* driven,
                   VehicleController* v, FarmingMachinery* machinery) {
        if (!v || !machinery) {
            return;
        }
        if (machinery->_machineType == task.machine) {
            Next();
            return;
        }
        Level_Manager* lm = Manager();
        const size_t slot = static_cast<size_t>(ToolIndex(task.machine));
        SceneObject* parked =
            lm && slot < lm->playerTools.size() ? lm->playerTools[slot].Get() : nullptr;
        if (!parked) {
            return;
        }
        // As a driver does it: forward to a spot a few metres ahead of the drawbar,
        // facing as the machine does, then straight back until the hitches meet. The
        // machine's body, behind its drawbar, is solid.
        const GroundPose machine = PoseOf(*parked);
        const float yaw = machine.yaw * kPi / 180;
        const Vec2 along{std::sin(yaw), std::cos(yaw)};
        const Vec2 hitched{machine.x + along.x * kHitchedAhead,
                           machine.z + along.y * kHitchedAhead};
        const GroundPose here = PoseOf(*driven);
        const Vec2 d{here.x - hitched.x, here.z - hitched.y};
        const float ahead = d.x * along.x + d.y * along.y;
        const float side = d.x * along.y - d.y * along.x;  // + to the machine's right
        const float turned = std::remainder(here.yaw - machine.yaw, 360.0f) * kPi / 180;
        const bool lined = std::fabs(side) < 0.8f && std::fabs(turned) < 0.35f && ahead > -1.0f &&
                           ahead < kLineUp + 2;
        const auto* zone = parked->GetComponent<FarmingMachineryPart>();
        if ((zone && zone->inTrigger) || (lined && ahead <= 0.4f)) {
            // Hitch to hitch; whatever else was hitched is put down here.
            Hold(feed);
            if (std::fabs(v->speed()) < 0.3f) {
                feed.PressButton("Mount");
                ++attempts;
                wait = 10;
                if (attempts > 3) {
                    pathSet = false;
                    attempts = 0;
                }
            }
        } else if (lined && (backing || follower.Arrived(*v, 1.0f))) {
            backing = true;
            // Back along the line: in reverse the steering works the other way.
            const float steer = std::clamp(-0.6f * side + 2.0f * turned, -1.0f, 1.0f);
            const float wanted = -std::clamp(ahead, 0.6f, 1.8f);
            feed.SetAxis("Vertical", kSource,
                         std::clamp((wanted - v->speed()) * 0.8f, -1.0f, 1.0f));
            feed.SetAxis("Horizontal", kSource, steer);
            feed.SetButton("Brake", kSource, false);
        } else {
            backing = false;
            if (pathSet && follower.Arrived(*v, 1.0f)) {
                // At the spot but not in line with the machine (a tight turn cut
                // short): back off a little and come round again.
                pathSet = false;
                reverseFor = 1.0f;
            }
            if (!pathSet && reverseFor <= 0) {
                PlanHitchApproach(*v, machine, along, hitched, here,
                                  ahead > 0 && std::fabs(side) < 3);
            }
            Drive(feed, *v, dt);
        }
    }

    // The way to a parked machine: from in front of it, a line-up ahead of the drawbar to back
    // on from; from anywhere else, straight into its glowing zone.
    void PlanHitchApproach(VehicleController& v, const GroundPose& machine, Vec2 along,
                           Vec2 hitched, const GroundPose& here, bool inFront) {
        const Vec2 lineUp{hitched.x + along.x * kLineUp, hitched.y + along.y * kLineUp};
        if (inFront) {
            // The last few metres straight, so the tractor stands square to the machine.
            const Vec2 squareUp{lineUp.x - along.x * kSquareUp, lineUp.y - along.y * kSquareUp};
            std::vector<Vec2> path =
                ShortestTurningPath(here, {squareUp.x, squareUp.y, machine.yaw}, TurnRadius(v));
            AppendLine(path, squareUp, lineUp);
            follower.SetPath(std::move(path), Cruise(v), TurnSpeed(v), true);
            pathSet = true;
        } else {
            // MOUNT hitches it from any side inside that zone, in front of its drawbar.
            const float toward = std::atan2(hitched.x - here.x, hitched.y - here.z) * 180 / kPi;
            PathTo(v, {hitched.x, hitched.y, toward}, true);
        }
    }

    // Starts the hitched machine, a few presses at most.
    void StepStartMachine(InputFeed& feed, FarmingMachinery* machinery) {
        Hold(feed);
        if (machinery && machinery->isReady) {
            Next();
        } else if (attempts < 5) {
            feed.PressButton("Start");
            ++attempts;
            wait = 6;
        }
    }

    // Drives up to the gate and opens it.
    void StepOpenGate(InputFeed& feed, const Task& task, float dt, SceneObject* driven,
                      VehicleController* v) {
        SceneObject* gate = Named(task.name);
        auto* control = gate ? gate->GetComponent<GateControl>() : nullptr;
        if (!control || !v) {
            return;
        }
        if (control->IsOpen()) {
            Hold(feed);
            Next();
            return;
        }
        if (!pathSet) {
            // Up to the gate from the side the tractor is on, stopping short of it.
            const GroundPose g = PoseOf(*gate);
            const GroundPose here = PoseOf(*driven);
            const float dx = here.x - g.x, dz = here.z - g.z;
            const float d = std::max(std::hypot(dx, dz), 0.01f);
            const GroundPose at{g.x + dx / d * 6, g.z + dz / d * 6,
                                std::atan2(-dx, -dz) * 180 / kPi};
            PathTo(*v, at, true);
        }
        if (follower.Arrived(*v, 2.5f)) {
            Hold(feed);
            feed.PressButton("Mount");
            wait = 10;
        } else {
            Drive(feed, *v, dt);
        }
    }

    // Works the field lane by lane until it reaches the threshold.
    void StepMow(InputFeed& feed, const Task& task, float dt, SceneObject* driven,
                 VehicleController* v) {
        Field_Manager* field = FieldNamed(task.name);
        if (!field || !v || !driven) {
            return;
        }
        if (field->CurrentProgress >= task.threshold) {
            Hold(feed);
            Next();
            return;
        }
        const std::optional<WorkZone> zone = WorkZoneOf(*driven);
        if (!zone) {
            return;
        }
        if (!pathSet || follower.Arrived(*v, 2.0f)) {
            std::optional<Lane> lane = NextLane(*v, *field, *zone);
            if (!lane) {
                // Every lane driven and still short (a tile missed on a bend): drive
                // them again.
                lanesDone.clear();
                lane = NextLane(*v, *field, *zone);
            }
            if (!lane) {
                Hold(feed);
                return;
            }
            lanesDone.insert({lane->index, lane->north ? 1 : 0});
            std::vector<Vec2> path =
                ShortestTurningPath(PoseOf(*driven), lane->start, TurnRadius(*v));
            AppendLine(path, {lane->start.x, lane->start.z}, {lane->end.x, lane->end.z});
            follower.SetPath(std::move(path), Cruise(*v), TurnSpeed(*v), false);
            pathSet = true;
        }
        Drive(feed, *v, dt);
    }

    // Drives into the zone until it counts as reached.
    void StepZone(InputFeed& feed, const Task& task, float dt, SceneObject* driven,
                  VehicleController* v) {
        SceneObject* zoneObject = Named(task.name);
        if (!zoneObject || !v) {
            return;
        }
        const auto* tagged = zoneObject->GetComponent<DetectTriggerTag>();
        const auto* plain = zoneObject->GetComponent<DetectTrigger>();
        if ((tagged && tagged->done) || (plain && plain->done)) {
            Next();
            return;
        }
        if (!zoneObject->activeInHierarchy()) {
            Hold(feed);
            return;
        }
        if (!pathSet) {
            const GroundPose here = PoseOf(*driven);
            const GroundPose z = PoseOf(*zoneObject);
            if (!RoadTo(*v, {z.x, z.z})) {
                const float yaw = std::atan2(z.x - here.x, z.z - here.z) * 180 / kPi;
                PathTo(*v, {z.x, z.z, yaw}, true);
            }
        }
        if (follower.Arrived(*v, 1.0f)) {
            // In the zone and still not reached: come again from a little further.
            Hold(feed);
            pathSet = false;
            reverseFor = 1.0f;
        } else {
            Drive(feed, *v, dt);
        }
    }

    // One frame of the current task. The level's end is watched by the caller.
    void Step(InputFeed& feed, float dt) {
        ++frames;
        if (tapFrame >= 0 && frames > tapFrame) {
            feed.EndTouch(kTouchId, tapAt);
            tapFrame = -1;
            wait = 2;
            return;
        }
        if (wait > 0) {
            --wait;
            return;
        }
        if (step >= plan.size()) {
            return;
        }
        Level_Changer* lc = Level_Changer::instance();
        const Task& task = plan[step];
        if (task.kind == Kind::Confirm) {
            StepConfirm(feed, lc);
            return;
        }
        if (Time::timeScale <= 0) {
            return;
        }
        SceneObject* driven = Driven();
        VehicleController* v = driven ? driven->GetComponent<VehicleController>() : nullptr;
        FarmingMachinery* machinery = driven ? driven->GetComponent<FarmingMachinery>() : nullptr;
        switch (task.kind) {
            case Kind::Confirm:
                break;
            case Kind::Switch:
                StepSwitch(feed, task, v);
                break;
            case Kind::Hitch:
                StepHitch(feed, task, dt, driven, v, machinery);
                break;
            case Kind::StartMachine:
                StepStartMachine(feed, machinery);
                break;
            case Kind::OpenGate:
                StepOpenGate(feed, task, dt, driven, v);
                break;
            case Kind::Mow:
                StepMow(feed, task, dt, driven, v);
                break;
            case Kind::Zone:
                StepZone(feed, task, dt, driven, v);
                break;
            case Kind::WaitEnd:
                Hold(feed);
                break;
        }
    }
};

void Autoplay::LevelRun::Plan() {
    static_assert(EveryMissionHasAPlan(), "an objective script in kMissions has no autoplay plan");
    Add(Kind::Confirm);
    const MissionEntry* mission = FindMission(def.mission.script);
    const MissionPlan* p = PlanFor(def.mission.script);
    if (mission && p) {
        (this->*(p->plan))(*mission);
    }
    Add(Kind::WaitEnd);
}

// Without onlyLevel, play starts at level 0 and goes on from level to level. With it, the first
// report ends the session.
Autoplay::Autoplay(std::filesystem::path levelsDir, std::optional<int> onlyLevel)
    : _levelsDir(std::move(levelsDir)), _onlyLevel(onlyLevel) {}

// Defined here, where LevelRun is a complete type, because destroying the run needs its
// definition.
Autoplay::~Autoplay() = default;

// No reports counts as failure, since all_of alone would be true for an empty list.
bool Autoplay::Succeeded() const {
    return !_reports.empty() && std::all_of(_reports.begin(), _reports.end(),
                                            [](const AutoplayReport& r) { return r.completed; });
}

// One frame of menu handling. True means it acted or knows what it is waiting for; false means it
// recognised nothing, which BeforeFrame counts towards giving up.
bool Autoplay::FrontEnd(InputFeed& feed) {
    if (_tapFrame >= 0) {
        // _frame goes up once per BeforeFrame, so the release comes at least one frame after the
        // press. The 20 frames that follow let the screen change before it is read again.
        if (_frame > _tapFrame) {
            feed.EndTouch(kTouchId, _tapAt);
            _tapFrame = -1;
            _tapWait = 20;
        }
        return true;
    }
    if (_tapWait > 0) {
        --_tapWait;
        return true;
    }
    const Scene& scene = Engine::Current().scenes().active();
    auto shown = [&](const char* path) -> SceneObject* {
        SceneObject* o = scene.Find(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    };
    auto tap = [&](SceneObject& button) {
        _tapAt = CentreOf(button);
        feed.BeginTouch(kTouchId, _tapAt);
        _tapFrame = _frame;
    };
    // The player's road through the front end: agree to the terms, accept the privacy
    // panel if the menu asks (only when the terms were never answered), open the level list,
    // pick the level and start it. Anything else on screen (the
    // splash's wait, the loading bar) is waited out.
    if (SceneObject* yes = shown("SplashCanvas/TermsPanel/TermsCard/Yes")) {
        tap(*yes);
        return true;
    }
    if (scene.name() != SceneNames::MainMenu) {
        return scene.name() == "Splash";
    }
    if (shown("MenuCanvas/LoadingScreen")) {
        return true;
    }
    // Goes on after the last level reported: with level 2 reported last, it picks level 3.
    const int level = _onlyLevel.value_or(_reports.empty() ? 0 : _reports.back().level + 1);
    const std::string pick = "MenuCanvas/LevelSelection/LevelCard/Level" + std::to_string(level);
    if (SceneObject* accept = shown("MenuCanvas/PrivacyPanel/PrivacyCard/Accept")) {
        tap(*accept);
    } else if (SceneObject* levelButton = shown(pick.c_str()); levelButton && !_picked) {
        tap(*levelButton);
        // The level button and StartLevel may be on screen together. This flag makes the first tap
        // choose and the second start, and it is cleared on starting so that a later visit picks
        // again.
        _picked = true;
    } else if (SceneObject* start = shown("MenuCanvas/LevelSelection/LevelCard/StartLevel");
               start && _picked) {
        tap(*start);
        _picked = false;
    } else if (SceneObject* play = shown("MenuCanvas/Home/HomeCard/Play")) {
        tap(*play);
    } else {
        return false;
    }
    return true;
}

// The callback runs before the report is stored, because storing it moves its contents away.
void Autoplay::Report(AutoplayReport r) {
    if (onReport) {
        onReport(r);
    }
    _reports.push_back(std::move(r));
}

bool Autoplay::RaceFrame(InputFeed& feed) {
    // The legacy checkpoint race: its own driver, one race, one line.
    if (!_race) {
        _race = std::make_unique<RaceDriver>();
    }
    if (const std::optional<RaceDriver::Result> r = _race->Step(feed, _frame)) {
        AutoplayReport report;
        report.level = r->level;
        report.completed = r->finished;
        report.seconds = r->seconds;
        report.frames = _frame;
        if (!r->finished) {
            report.problem = "the race failed: the clock ran out";
        }
        Report(std::move(report));
        _finished = true;
    }
    return !_finished;
}

bool Autoplay::BeginRun(Level_Changer& lc) {
    auto run = std::make_unique<LevelRun>();
    run->level = Level_Manager::levels;
    run->changer = &lc;
    // The town scene has a layout of its own; every other level is "Gameplay".
    const bool city = Engine::Current().scenes().active().name() == SceneNames::Gameplay_city;
    content::LevelLoadResult loaded =
        content::LoadLevelFile(city ? _levelsDir / content::kCityLevelFile
                                    : content::LevelFilePath(_levelsDir, run->level));
    if (!loaded.level) {
        AutoplayReport r;
        r.level = run->level;
        r.problem = loaded.error;
        Report(std::move(r));
        _finished = true;
        return false;
    }
    run->def = std::move(*loaded.level);
    run->startCoins = Prefs::GetInt(Level_Manager::money, 0);
    run->firstFrame = _frame;
    run->Plan();
    _run = std::move(run);
    return true;
}

bool Autoplay::LevelEndFrame(InputFeed& feed, Level_Changer& lc, bool complete, bool failed,
                             float elapsed) {
    LevelRun& run = *_run;
    run.Hold(feed);
    if (run.step != std::numeric_limits<size_t>::max()) {
        AutoplayReport r;
        r.level = run.level;
        r.completed = complete;
        r.seconds = elapsed;
        r.frames = _frame - run.firstFrame;
        r.coins = Prefs::GetInt(Level_Manager::money, 0) - run.startCoins;
        if (!complete) {
            r.problem =
                failed ? "the level failed: the clock ran out" : "the level did not end in time";
        }
        Report(std::move(r));
        run.step = std::numeric_limits<size_t>::max();
        const bool last = run.level + 1 >= Level_Manager::Total_Levels;
        if (!complete || _onlyLevel || last || !Showing(lc.Next)) {
            _finished = true;
            return false;
        }
        run.wait = 30;
        run.tapFrame = -1;
    }
    // On to the next level through the complete panel's button, once it has settled.
    ++run.frames;
    if (run.tapFrame >= 0 && run.frames > run.tapFrame) {
        feed.EndTouch(kTouchId, run.tapAt);
        run.tapFrame = -1;
        run.wait = 120;
    } else if (run.wait > 0) {
        --run.wait;
    } else if (Showing(lc.Next)) {
        run.Tap(feed, *lc.Next);
    }
    return true;
}

bool Autoplay::BeforeFrame(InputFeed& feed, float dt) {
    if (_finished) {
        return false;
    }
    ++_frame;
    if (RaceDriver::InRaceScenes()) {
        return RaceFrame(feed);
    }
    Level_Changer* lc = Level_Changer::instance();
    Level_Manager* lm = Level_Manager::instance();
    if (!lc || !lm) {
        // The splash and the menu on the way in, or between scenes; for long, a level whose
        // file could not be used.
        if (FrontEnd(feed)) {
            _idleFrames = 0;
        } else if (++_idleFrames > kStuckFrames) {
            AutoplayReport r;
            r.level = Level_Manager::levels;
            r.problem = "the level did not open (see the log)";
            Report(std::move(r));
            _finished = true;
        }
        return !_finished;
    }
    _idleFrames = 0;
    if (!_run || _run->changer.Get() != lc) {
        // A level that just opened (or opened again): its plan comes from its file.
        if (!BeginRun(*lc)) {
            return false;
        }
    }
    LevelRun& run = *_run;

    const bool complete = PanelShowing(*lc, kCompletePanel);
    const bool failed = PanelShowing(*lc, kFailedPanel);
    const float elapsed = Time::timeSinceLevelLoad - run.startTime;
    const bool overTime = run.confirmed && elapsed > run.def.timeLimit + kGraceSeconds;
    if (complete || failed || overTime) {
        return LevelEndFrame(feed, *lc, complete, failed, elapsed);
    }
    run.Step(feed, dt);
    return true;
}

}  // namespace furrow
