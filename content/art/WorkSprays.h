#pragma once
// What each working machine throws into the air while it works ground: soil dust behind the
// plough and the clearer, chaff over a harvester's header, seed falling from the seeder,
// water from the watering rig's boom and a fine mist from the sprayer's.

#include "engine/core/Scene.h"
#include "game/farming/MachineType.h"

namespace furrow {
class WorkSpray;
}  // namespace furrow

namespace furrow::content {

// A spray under `zone` that throws while `source` (the work effect the zone lights) is shown;
// none for a machine that works no ground.
WorkSpray* AddWorkSpray(Scene& s, SceneObject& zone, SceneObject& source, MachineType type,
                        Vec3 zoneSize);

}  // namespace furrow::content
