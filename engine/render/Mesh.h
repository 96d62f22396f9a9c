#pragma once
// Mesh: triangle geometry shared by every renderer that shows it. Front faces wind
// clockwise seen from outside (the view is left-handed), so for each triangle a, b, c
// Cross(b - a, c - a) points out of the surface. A GPU backend uploads it again when
// `revision` changes: the setters bump it, and code that edits the lists in place calls
// RecalculateBounds (after vertex edits) or MarkChanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace furrow {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 colour{1, 1, 1, 1};
};

class Mesh {
public:
    explicit Mesh(std::string meshName = "Mesh") : name(std::move(meshName)) {}

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    const Bounds& bounds() const { return _bounds; }
    // Call after editing the vertices; counts as a change.
    void RecalculateBounds();
    void SetVertices(std::vector<Vertex> v);
    void SetIndices(std::vector<uint32_t> i);
    // The lists were edited in place.
    void MarkChanged() { _revision = NextRevision(); }
    // Unique across meshes, so a mesh made where a freed one lived never looks uploaded.
    uint64_t revision() const { return _revision; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Whether the index list forms whole triangles within the vertex list.
    bool IsValid() const;

    // Builders, centred on the origin unless stated. `colour` goes into every vertex.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One(), Vec4 colour = {1, 1, 1, 1});
    // Upright along Y, smooth sides, flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 16,
                                          Vec4 colour = {1, 1, 1, 1});
    // Lies in XZ facing up; `subdivisions` quads along each side.
    static std::shared_ptr<Mesh> Plane(Vec2 size = {1, 1}, int subdivisions = 1,
                                       Vec4 colour = {1, 1, 1, 1});
    // A ramp: the slope rises from the bottom front edge (-Z) to the top back edge (+Z);
    // the back face is upright and both sides are triangles.
    static std::shared_ptr<Mesh> Wedge(Vec3 size = Vec3::One(), Vec4 colour = {1, 1, 1, 1});

private:
    // Adds a flat quad, choosing the winding that faces `normal`.
    void AddQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Vec4 colour);
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec4 colour);

    static uint64_t NextRevision();

    Bounds _bounds;
    uint64_t _revision = NextRevision();
};

}  // namespace furrow
