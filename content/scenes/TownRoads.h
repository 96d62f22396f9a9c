#pragma once
// The town's roads as a driver reads them: a dark surface with white edge lines and a dashed
// centre line on each road (a square gets its border), and fingerposts at every end of a road
// and where two roads meet, each pointing the way to the delivery bay and showing its picture.

#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "engine/core/Scene.h"

namespace furrow::content {

inline constexpr const char* kRoadSurfaceSuffix = "Surface";
inline constexpr const char* kRoadSignPrefix = "RoadSign";

// The places a driver must be told the way: a little in from each end of every road that is
// followed (not a square), and the middle of where two roads overlap; none nearer than
// `spacing` to one already listed.
std::vector<Vec3> RoadTurns(const std::vector<SceneryItem>& roads, float spacing = 10);

// Builds the surfaces and the signs under `parent`, pointing to `goal` (named for its
// picture, "MarketBay", "SiloBay").
void MarkTownRoads(Scene& s, SceneObject& parent, const std::vector<SceneryItem>& scenery,
                   Vec3 goal, const std::string& goalName);

}  // namespace furrow::content
