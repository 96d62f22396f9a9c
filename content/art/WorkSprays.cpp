#include "content/art/WorkSprays.h"

#include <array>
#include <memory>
#include <optional>

#include "content/art/FarmAssets.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/Mesh.h"
#include "game/effects/WorkSpray.h"

namespace furrow::content {

namespace {

struct Look {
    WorkSprayStyle style;
    Vec3 offset;  // of the throw, from the work effect, in the machine's space
    Vec4 colour;
};

// In the machine's space: +z is ahead, so a trail is thrown back (-z).
std::optional<Look> LookOf(MachineType type, Vec3 zone) {
    Look l;
    WorkSprayStyle& s = l.style;
    s.emitSize = {zone.x, 0.2f, zone.z};
    switch (type) {
        case MachineType::Plowing_Machine:
        case MachineType::Plaining_Machine:
            // Soil dust: rises slowly and spreads as it drifts behind.
            s.rate = 36, s.life = 1.2f, s.velocity = {0, 1.4f, -0.8f};
            s.spread = {0.7f, 0.5f, 0.5f}, s.gravity = -0.4f, s.drag = 1.2f;
            s.size = 0.2f, s.grow = 1.6f;
            l.colour = {0.8f, 0.71f, 0.56f, 1};
            break;
        case MachineType::Harvestor_Wheat:
        case MachineType::Harvestor_Corn:
            // Chaff thrown up over the header, fluttering down behind it.
            s.rate = 45, s.life = 1.3f, s.velocity = {0, 3.2f, -2.2f};
            s.spread = {1.6f, 0.9f, 0.8f}, s.gravity = 3.5f, s.drag = 0.8f;
            s.size = 0.16f, s.grow = 0.3f;
            l.offset = {0, 0.8f, 0};
            l.colour = {0.95f, 0.82f, 0.4f, 1};
            break;
        case MachineType::Seeding_Machine:
            // Seed dropping out of the drills into the soil.
            s.rate = 40, s.life = 0.45f, s.velocity = {0, -1.2f, -0.3f};
            s.spread = {0.2f, 0.4f, 0.3f}, s.gravity = 6, s.drag = 0.2f;
            s.size = 0.1f, s.grow = 0;
            s.emitSize.y = 0.1f;
            l.offset = {0, 0.7f, 0};
            l.colour = {0.86f, 0.7f, 0.3f, 1};
            break;
        case MachineType::Watering_Machine:
            // Water falling from the boom in a fan.
            s.rate = 80, s.life = 0.6f, s.velocity = {0, -0.4f, -0.9f};
            s.spread = {0.8f, 0.5f, 0.4f}, s.gravity = 7, s.drag = 0.3f;
            s.size = 0.17f, s.grow = 0.5f;
            s.emitSize.y = 0.1f;
            l.offset = {0, 0.9f, 0};
            l.colour = {0.55f, 0.76f, 0.97f, 1};
            break;
        case MachineType::Spraying_Machine:
            // A fine mist that hangs and spreads behind the boom.
            s.rate = 50, s.life = 0.9f, s.velocity = {0, -0.3f, -0.5f};
            s.spread = {0.6f, 0.3f, 0.4f}, s.gravity = 0.4f, s.drag = 1.6f;
            s.size = 0.18f, s.grow = 2.5f;
            s.emitSize.y = 0.1f;
            l.offset = {0, 0.8f, 0};
            l.colour = {0.86f, 0.94f, 0.86f, 1};
            break;
        case MachineType::Trolly:
        case MachineType::Tractor:
            return std::nullopt;
    }
    return l;
}

// One small puff per colour, made once: every spray of that look draws the same mesh.
const std::shared_ptr<Mesh>& PuffMesh(Vec4 colour) {
    struct Made {
        Vec4 colour;
        std::shared_ptr<Mesh> mesh;
    };
    // Never freed, like the farm's other art: a mesh must not go after the render registry.
    static auto& made = *new std::array<Made, 8>();
    for (Made& m : made) {
        if (m.mesh && m.colour == colour) {
            return m.mesh;
        }
        if (!m.mesh) {
            m.colour = colour;
            m.mesh = Mesh::Box(Vec3::One(), colour);
            m.mesh->name = "WorkPuff";
            return m.mesh;
        }
    }
    return made.back().mesh;
}

}  // namespace

WorkSpray* AddWorkSpray(Scene& s, SceneObject& zone, SceneObject& source, MachineType type,
                        Vec3 zoneSize) {
    const std::optional<Look> look = LookOf(type, zoneSize);
    if (!look) {
        return nullptr;
    }
    SceneObject& obj = s.CreateObject("WorkSpray", &zone.transform());
    auto& set = obj.AddComponent<InstanceRenderer>();
    set.AddLook({{PuffMesh(look->colour), FarmAssets::Get().painted, Mat4::Identity()}});
    // The throw leaves from its own point beside the work effect: the effect stays where
    // the zone lights it, the spray starts where the machine lets go of what it throws.
    SceneObject& from = s.CreateObject("SprayFrom", &source.transform());
    from.transform().SetLocalPosition(look->offset);
    auto& spray = obj.AddComponent<WorkSpray>();
    spray.source = &from;
    spray.puffs = &set;
    spray.style = look->style;
    spray.seed = 0x5eed0000u + static_cast<uint32_t>(type);
    return &spray;
}

}  // namespace furrow::content
