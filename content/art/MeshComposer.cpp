/*
 * Grows one mesh by appending transformed copies of primitives; the adding calls return the
 * composer, so they chain, and Build hands out a copy.
 */
#include "content/art/MeshComposer.h"

namespace furrow::art {

MeshComposer& MeshComposer::Add(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale) {
    const auto base = static_cast<uint32_t>(_mesh.vertices.size());
    // Normals take the inverse scale so they stay perpendicular on a stretched part, which is why
    // no scale component may be 0.
    const Vec3 inv{1 / scale.x, 1 / scale.y, 1 / scale.z};
    for (Vertex v : part.vertices) {
        v.position = position + rotation * Scale(v.position, scale);
        v.normal = (rotation * Scale(v.normal, inv)).Normalized();
        _mesh.vertices.push_back(v);
    }
    for (uint32_t i : part.indices) {
        // With 24 vertices already in, the part's index 2 becomes 26.
        _mesh.indices.push_back(base + i);
    }
    return *this;
}

MeshComposer& MeshComposer::Box(Vec3 size, Vec3 position, Vec4 colour, Quat rotation) {
    return Add(*Mesh::Box(size, colour), position, rotation);
}

MeshComposer& MeshComposer::Cylinder(float radius, float height, Vec3 position, Vec4 colour,
                                     Quat rotation, int segments) {
    return Add(*Mesh::Cylinder(radius, height, segments, colour), position, rotation);
}

MeshComposer& MeshComposer::Wedge(Vec3 size, Vec3 position, Vec4 colour, Quat rotation) {
    return Add(*Mesh::Wedge(size, colour), position, rotation);
}

MeshComposer& MeshComposer::Wheel(float radius, float width, Vec3 position, Vec4 tyre, Vec4 hub) {
    // The quarter turn lays the cylinder's axis along X. At width 0.55 the hub is 0.594 wide and
    // shows 0.022 past each tyre face.
    const Quat onSide = Quat::Euler(0, 0, 90);
    Cylinder(radius, width, position, tyre, onSide, 16);
    return Cylinder(radius * 0.55f, width * 1.08f, position, hub, onSide, 10);
}

std::shared_ptr<Mesh> MeshComposer::Build(std::string name) const {
    // Copied, so adding more parts later leaves this mesh as it is.
    auto m = std::make_shared<Mesh>(_mesh);
    m->name = std::move(name);
    m->RecalculateBounds();
    return m;
}

}  // namespace furrow::art
