#pragma once
// Puts the adverts of a run in place: the backends behind the engine's advertising
// service and the ad manager, in the scene kept across loads, so it has started before
// any scene's components call it. Call once, after the engine's services are installed
// and before the first scene loads.
//
//   StartAdverts(engine, AdBackend::Demo);

#include <string_view>

namespace furrow {

class Engine;

enum class AdBackend {
    // Nothing ever fills: every advert call takes its no-advert path.
    NoFill,
    // Placeholder adverts drawn in the window, from a demo service and a demo fallback
    // network.
    Demo,
};

void StartAdverts(Engine& engine, AdBackend backend);

}  // namespace furrow
