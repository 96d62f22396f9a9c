/*
 * Plays the checkpoint race through the input feed, making one small decision per call. Step is a
 * state machine held in the members: a touch that is still down is lifted first, then a wait runs
 * out, and only after that is the scene looked at. In the menu it taps the middle of the play
 * button. In the race it reads the gate and the road afresh from the scene, lays a path along the
 * road when one is needed, and passes the follower's output on as two axes and a brake button.
 */
#include "app/RaceDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/scenes/LegacyScenes.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ActionNames.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/frontend/LegacyCheckpoint.h"
#include "game/frontend/Level_Manager1.h"
#include "game/frontend/MainMenu.h"

namespace furrow {

namespace {

constexpr InputSourceId kSource = InputSources::Script;
constexpr int kTouchId = 12;

// Null counts as not showing, so callers pass the result of a reference straight in.
bool Showing(const SceneObject* o) {
    return o && o->activeInHierarchy();
}

// The car the player drives: the one vehicle under control.
VehicleController* ControlledVehicle() {
    // With several vehicles under control the last one found wins; with none the result is null
    // and Step lets the frame pass.
    VehicleController* car = nullptr;
    for (VehicleController* v : FindObjectsOfType<VehicleController>()) {
        if (v->canControl) {
            car = v;
        }
    }
    return car;
}

// The gate to pass next, and the road around the track in driving order.
struct TrackView {
    SceneObject* gate = nullptr;
    SceneObject* finish = nullptr;
    std::vector<Vec2> road;
};

// Only direct children are looked at. Each checkpoint overwrites the finish panel, so the last
// one's stands, and the last active checkpoint becomes the gate. The road keeps the order of the
// children, which RoadPath takes as the driving order.
TrackView ReadTrack(SceneObject& content) {
    TrackView track;
    for (Transform* child : content.transform().children()) {
        SceneObject& o = child->object();
        if (auto* check = o.GetComponent<LegacyCheckpoint>()) {
            track.finish = check->finishPanel.Get();
            if (o.activeSelf()) {
                track.gate = &o;
            }
        } else if (o.name().rfind("Road", 0) == 0) {
            // The height is dropped: in these points y holds the world's z.
            track.road.push_back({child->position().x, child->position().z});
        }
    }
    return track;
}

// Of equally near points the first wins. An empty road gives 0, which is no valid index, so Step
// rules that out before a path is made.
size_t NearestOnRoad(const std::vector<Vec2>& road, float x, float z) {
    size_t best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < road.size(); ++i) {
        const float d = std::hypot(road[i].x - x, road[i].y - z);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Along the road from the point nearest the car to the road point at the gate, and a little
// past it.
std::vector<Vec2> RoadPath(const std::vector<Vec2>& road, Vec3 at, Vec3 g) {
    const size_t from = NearestOnRoad(road, at.x, at.z);
    const size_t to = NearestOnRoad(road, g.x, g.z);
    std::vector<Vec2> path{{at.x, at.z}};
    // Starting one past the nearest point keeps the car from being sent back to a point it may
    // have passed already.
    for (size_t i = from + 1;; ++i) {
        const Vec2 p = road[i % road.size()];
        AppendLine(path, path.back(), p);
        // Both sides wrap, so the path can cross the start of the list. With 20 points, from 17
        // and to 1, it takes 18, 19, 0, 1, 2 and 3, then stops two past the gate.
        if (i % road.size() == (to + 2) % road.size()) {
            break;
        }
    }
    return path;
}

}  // namespace

bool RaceDriver::InRaceScenes() {
    const std::string& name = Engine::Current().scenes().active().name();
    return name == content::kLegacyMenuScene || name == content::kLegacyRaceScene;
}

std::optional<RaceDriver::Result> RaceDriver::Step(InputFeed& feed, int frame) {
    // A touch is down while _tapFrame is 0 or more. It is lifted only on a later frame than it
    // began, so the press is there for a whole frame.
    if (_tapFrame >= 0) {
        if (frame > _tapFrame) {
            feed.EndTouch(kTouchId, _tapAt);
            _tapFrame = -1;
            // Thirty calls of rest give the menu time to react; if it is still open after that, it
            // is tapped again.
            _wait = 30;
        }
        return std::nullopt;
    }
    if (_wait > 0) {
        --_wait;
        return std::nullopt;
    }
    if (Engine::Current().scenes().active().name() == content::kLegacyMenuScene) {
        MainMenu* menu = FindObjectOfType<MainMenu>();
        SceneObject* play = menu ? menu->play.Get() : nullptr;
        const RectTransform* r = play ? play->GetComponent<RectTransform>() : nullptr;
        if (Showing(play) && r) {
            const Rect rect = r->screenRect();
            _tapAt = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
            feed.BeginTouch(kTouchId, _tapAt);
            _tapFrame = frame;
        }
        return std::nullopt;
    }

    Level_Manager1* race = FindObjectOfType<Level_Manager1>(true);
    if (!race) {
        return std::nullopt;
    }
    const int level = race->levelNumber();
    // The race's tracks, L1 to L10, as the chooser holds them.
    static constexpr Ref<SceneObject> Level_Manager1::*kTracks[] = {
        &Level_Manager1::L1, &Level_Manager1::L2, &Level_Manager1::L3, &Level_Manager1::L4,
        &Level_Manager1::L5, &Level_Manager1::L6, &Level_Manager1::L7, &Level_Manager1::L8,
        &Level_Manager1::L9, &Level_Manager1::L10};
    // Levels count from 1 and the table from 0, so level 3 reads index 2. A number outside 1 to 10
    // gives null and nothing is driven.
    SceneObject* content = level >= 1 && level <= 10 ? (race->*kTracks[level - 1]).Get() : nullptr;
    VehicleController* car = ControlledVehicle();
    if (!content || !car) {
        return std::nullopt;
    }
    const TrackView track = ReadTrack(*content);
    SceneObject* gate = track.gate;
    SceneObject* finish = track.finish;
    const std::vector<Vec2>& road = track.road;
    // This comes before the gate and time checks, because a result must be reported even when no
    // gate is active or time stands still. If both panels show, the race counts as finished.
    if (Showing(finish) || Showing(race->Level_Fail.Get())) {
        feed.SetAxis(ActionNames::Vertical, kSource, 0);
        feed.SetButton(ActionNames::Brake, kSource, true);
        return Result{level, Showing(finish), Time::timeSinceLevelLoad};
    }
    if (!gate || road.empty() || Time::timeScale <= 0) {
        return std::nullopt;
    }
    // The path is kept from frame to frame so the follower does not lose its progress. A new one
    // is laid when there is none, when another gate became active, or when the follower has
    // arrived and the gate is still the same.
    if (!_follower.HasPath() || _gate != gate || _follower.Arrived(*car, 3.0f)) {
        std::vector<Vec2> path =
            RoadPath(road, car->object().transform().position(), gate->transform().position());
        // Four fifths of the car's top speed, at most 8: a maxSpeed of 6 gives 4.8, one of 20
        // gives 8.
        _follower.SetPath(std::move(path), std::min(car->maxSpeed * 0.8f, 8.0f), 4, false);
        // Kept to compare addresses only; it is never dereferenced.
        _gate = gate;
    }
    const DriveInput in = _follower.Drive(*car);
    feed.SetAxis(ActionNames::Vertical, kSource, in.throttle);
    feed.SetAxis(ActionNames::Horizontal, kSource, in.steer);
    feed.SetButton(ActionNames::Brake, kSource, in.brake);
    return std::nullopt;
}

}  // namespace furrow
