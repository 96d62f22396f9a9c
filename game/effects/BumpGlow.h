#pragma once
// The rim glow a vehicle shows when it runs into something solid: its body gets a material of
// its own (so only this vehicle glows) and an OutlineOnHit, and its obstacle probe (the one it
// has, or a probe of `obstacleLayers`) starts the glow whenever it stops the vehicle.

#include <cstdint>

namespace furrow {
class MeshRenderer;
class OutlineOnHit;
class VehicleController;
}  // namespace furrow

namespace furrow {

OutlineOnHit& AddBumpGlow(VehicleController& vehicle, MeshRenderer& body, uint32_t obstacleLayers);

}  // namespace furrow
