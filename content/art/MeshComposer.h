#pragma once
// Builds one mesh out of placed primitives, so a whole vehicle body is one draw.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace furrow::art {

class MeshComposer {
public:
    // Appends `part` moved by the pose; normals follow the rotation (and the scale's sign).
    MeshComposer& Add(const Mesh& part, Vec3 position, Quat rotation = {},
                      Vec3 scale = Vec3::One());
    MeshComposer& Box(Vec3 size, Vec3 position, Vec4 colour, Quat rotation = {});
    MeshComposer& Cylinder(float radius, float height, Vec3 position, Vec4 colour,
                           Quat rotation = {}, int segments = 14);
    MeshComposer& Wedge(Vec3 size, Vec3 position, Vec4 colour, Quat rotation = {});
    // A wheel: a cylinder on its side (axle along X) with a hub.
    MeshComposer& Wheel(float radius, float width, Vec3 position, Vec4 tyre, Vec4 hub);
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    Mesh _mesh;
};

}  // namespace furrow::art
