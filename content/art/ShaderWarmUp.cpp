/*
 * Shows a set of the farm's meshes and materials for a few frames, then switches them off. Build
 * lays out the props under an inactive parent with their own camera and light, and puts the
 * component on a separate root, outside what it toggles. OnUpdate then counts frames to turn the
 * parent on, turn it off again and finally disable itself.
 */
#include "content/art/ShaderWarmUp.h"

#include <string>

#include "content/art/FarmAssets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace furrow::content {

void ShaderWarmUp::OnUpdate() {
    // Without props nothing is counted, so the sequence starts with the first update that finds
    // them.
    SceneObject* p = props.Get();
    if (!p) {
        return;
    }
    ++_seen;
    // The first frame is the splash's alone; the props show from the second.
    if (_seen == 2) {
        p->SetActive(true);
    } else if (_seen > frames + 1) {
        p->SetActive(false);
        SetEnabled(false);
    }
}

ShaderWarmUp& ShaderWarmUp::Build(Scene& s) {
    const FarmAssets& assets = FarmAssets::Get();
    SceneObject& root = s.CreateObject("ShaderWarmUp");
    SceneObject& props = s.CreateObject("Props", &root.transform());
    // Switched off before anything is added, so the camera and sun below wait with the props.
    props.SetActive(false);

    SceneObject& cam = s.CreateObject("WarmUpCamera", &props.transform());
    cam.transform().SetPosition({0, 12, -24});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 600;
    SceneObject& sun = s.CreateObject("WarmUpSun", &props.transform());
    sun.transform().SetRotation(Quat::Euler(50, -35, 0));
    sun.AddComponent<Light>();

    auto show = [&](const std::string& name, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material, Vec3 at) {
        // A missing mesh or material is skipped, but the caller has already used up its slot,
        // which stays empty.
        if (!mesh || !material) {
            return;
        }
        SceneObject& o = s.CreateObject(name, &props.transform());
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.SetSharedMaterial(material);
    };
    // Slots are stepped before use, so the first one is at x = -12.
    float x = -16;
    auto next = [&x] {
        x += 4;
        return Vec3{x, 0, 0};
    };
    show("Ground", assets.farmGround, assets.grass, {});
    // Raised by 0.01 so the road does not share a plane with the ground.
    show("Road", assets.roadStrip, assets.road, {0, 0.01f, 4});
    show("Tractor", assets.tractor, assets.painted, next());
    for (size_t i = 0; i < assets.implement.size(); ++i) {
        show("Implement" + std::to_string(i), assets.implement[i], assets.painted, next());
        show("Part" + std::to_string(i), assets.workingPart[i], assets.painted, next());
    }
    for (size_t i = 0; i < assets.harvester.size(); ++i) {
        show("Harvester" + std::to_string(i), assets.harvester[i], assets.painted, next());
        show("Header" + std::to_string(i), assets.header[i], assets.painted, next());
    }
    for (const auto& mesh : {assets.barn, assets.silo, assets.fence, assets.shop, assets.market,
                             assets.crates, assets.gatePosts, assets.gateBar, assets.zoneBay,
                             assets.arrow, assets.marker, assets.dust}) {
        show("Prop", mesh, assets.painted, next());
    }
    for (const auto& mesh : assets.trees) {
        show("Tree", mesh, assets.painted, next());
    }
    for (const auto& mesh : assets.houses) {
        show("House", mesh, assets.painted, next());
    }
    // A patch of tiles in every ground look: the fields draw them instanced.
    for (int stage = 0; stage <= static_cast<int>(art::GroundStage::Stubble); ++stage) {
        const auto& material = assets.GroundMaterial(static_cast<art::GroundStage>(stage));
        for (int i = 0; i < 16; ++i) {
            show("Tile", assets.tileGround, material,
                 {static_cast<float>(i) * FarmAssets::kTileSize, 0,
                  8 + static_cast<float>(stage) * FarmAssets::kTileSize});
        }
    }

    auto& warm = root.AddComponent<ShaderWarmUp>();
    warm.props = &props;
    return warm;
}

}  // namespace furrow::content
