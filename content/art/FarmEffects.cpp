/*
 * Adds the visual effects to a farm scene whose vehicles and level manager are already in place.
 * WireFarmEffects visits the three vehicles, gives each a bump glow and puts a contact point under
 * its working parts, then hangs a flag on the goal marker. Pieces that are absent are skipped.
 * Each call creates new objects, so it should run once per scene.
 */
#include "content/art/FarmEffects.h"

#include "content/art/FarmAssets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/LookAtCamera.h"
#include "game/effects/BumpGlow.h"
#include "game/effects/ChangeTexture.h"
#include "game/farming/MachineryEquipment.h"

namespace furrow::content {

namespace {

// The ground a machine's work leaves; empty for the trolley, which works no ground.
std::shared_ptr<Material> GroundLeftBy(MachineType type) {
    using art::GroundStage;
    GroundStage stage;
    switch (type) {
        case MachineType::Plowing_Machine:
            stage = GroundStage::Ploughed;
            break;
        case MachineType::Plaining_Machine:
            stage = GroundStage::Cleared;
            break;
        case MachineType::Seeding_Machine:
            stage = GroundStage::Sown;
            break;
        case MachineType::Watering_Machine:
            stage = GroundStage::Wet;
            break;
        case MachineType::Spraying_Machine:
            stage = GroundStage::Sprayed;
            break;
        case MachineType::Harvestor_Wheat:
        case MachineType::Harvestor_Corn:
            stage = GroundStage::Stubble;
            break;
        // Covers the tractor itself as well; the null result makes Contact create nothing.
        default:
            return nullptr;
    }
    const std::shared_ptr<Material>& m = FarmAssets::Get().GroundMaterial(stage);
    // Set on the shared material, so every tile with this look gets the same radius; repeated
    // calls write the same value.
    m->SetFloat("_HitRadius", kContactMarkRadius);
    return m;
}

// Inside the working zone (so the ray does not stop at it) and above the crop tiles, which
// stand 0.5 m tall: the ray meets the tile under the part.
void Contact(Scene& s, SceneObject* workingPart, MachineType type) {
    std::shared_ptr<Material> ground = GroundLeftBy(type);
    // A missing part, zone or box each ends as a null `box`, so the one test below covers all
    // three.
    Transform* zone = workingPart ? workingPart->transform().Find("WorkZone") : nullptr;
    auto* box = zone ? zone->object().GetComponent<BoxCollider>() : nullptr;
    if (!ground || !box) {
        return;
    }
    SceneObject& o = s.CreateObject("GroundContact", zone);
    // Centred on the box in x and z only. The height is local to the zone, 0.05 above the tile
    // tops provided the zone's origin lies at ground level.
    o.transform().SetLocalPosition({box->center().x, 0.55f, box->center().z});
    o.AddComponent<ChangeTexture>()._material = ground;
}

void Glow(const FarmVehicle& v) {
    if (!v.object || !v.controller) {
        return;
    }
    if (auto* body = v.object->GetComponent<MeshRenderer>()) {
        // The last argument is a bit mask, not a layer number: the shift selects the obstacle
        // layer alone.
        AddBumpGlow(*v.controller, *body, 1u << kObstacleLayer);
    }
}

}  // namespace

void WireFarmEffects(Scene& s, const FarmScene& farm) {
    for (const FarmVehicle* v : {&farm.tractor, &farm.wheatHarvester, &farm.cornHarvester}) {
        Glow(*v);
        if (FarmingMachinery* m = v->machinery.Get()) {
            if (m->_machineType == MachineType::Tractor) {
                // A tractor has one working part per implement, so each type is asked for in turn.
                // The bounds rely on MachineType's numbering and must follow it if values move.
                for (int t = 2; t <= 7; ++t) {
                    const auto type = static_cast<MachineType>(t);
                    if (MachineryEquipment* e = m->Equipment(type)) {
                        Contact(s, e->InteractingObject.Get(), type);
                    }
                }
            } else {
                // A harvester carries its working part itself, and its own type selects the
                // stubble look.
                Contact(s, m->InteractingObject.Get(), m->_machineType);
            }
        }
    }
    Level_Manager* level = farm.levelManager.Get();
    if (SceneObject* marker = level ? level->Elemental.Get() : nullptr) {
        const FarmAssets& assets = FarmAssets::Get();
        SceneObject& flag = s.CreateObject("GoalFlag", &marker->transform());
        flag.transform().SetLocalPosition({0, 4.4f, 0});
        // Flattened to 0.05 in z, so the broad 1.6 by 0.9 side is what turns with the camera.
        flag.transform().SetLocalScale({1.6f, 0.9f, 0.05f});
        auto& r = flag.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box();
        r.SetSharedMaterial(assets.painted);
        flag.AddComponent<LookAtCamera>();
    }
}

}  // namespace furrow::content
