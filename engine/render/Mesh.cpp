/*
 * Builds triangle geometry and tracks when it changes. The setters swap in whole lists, while the
 * static builders fill a new mesh vertex by vertex and end with RecalculateBounds, which sets the
 * box and a fresh revision together. Box and Wedge go through AddQuad and AddTriangle, which pick
 * the winding from the wanted normal; Cylinder makes the same test itself, and Plane relies on a
 * fixed order. Revisions come from one counter shared by all meshes.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace furrow {

uint64_t Mesh::NextRevision() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: callers need only distinct numbers, and no other data is published
    // through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The index list is left alone, so after a switch to fewer vertices the old indices may point past
// the end until SetIndices follows; IsValid reports that state.
void Mesh::SetVertices(std::vector<Vertex> v) {
    vertices = std::move(v);
    RecalculateBounds();
}

void Mesh::SetIndices(std::vector<uint32_t> i) {
    indices = std::move(i);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    // Marked before the empty check, so that emptying a mesh also counts as a change.
    MarkChanged();
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    Vec3 lo = vertices[0].position;
    Vec3 hi = lo;
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

// An empty index list passes, since zero is a multiple of three and there is no index to be out of
// range.
bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0) {
        return false;
    }
    return std::all_of(indices.begin(), indices.end(),
                       [n = vertices.size()](uint32_t i) { return i < n; });
}

// The corners must run around the edge of a flat quad, because it is split along p0-p2 and only
// the first triangle is tested. With p0 (0,0,0), p1 (0,0,1), p2 (1,0,1) and an upward normal, the
// cross product is (0,1,0) and the given order stays; a downward normal gives -1 and swaps it.
// Neither bounds nor revision are touched, so the caller ends with RecalculateBounds.
void Mesh::AddQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Vec4 colour) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({p0, normal, {0, 0}, colour});
    vertices.push_back({p1, normal, {0, 1}, colour});
    vertices.push_back({p2, normal, {1, 1}, colour});
    vertices.push_back({p3, normal, {1, 0}, colour});
    if (Dot(Cross(p1 - p0, p2 - p0), normal) >= 0) {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec4 colour) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, normal, {0, 0}, colour});
    vertices.push_back({b, normal, {0.5f, 1}, colour});
    vertices.push_back({c, normal, {1, 0}, colour});
    if (Dot(Cross(b - a, c - a), normal) >= 0) {
        indices.insert(indices.end(), {base, base + 1, base + 2});
    } else {
        indices.insert(indices.end(), {base, base + 2, base + 1});
    }
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size, Vec4 colour) {
    auto m = std::make_shared<Mesh>("Box");
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int a = 0; a < 3; ++a) {
        Vec3 n = axes[a];
        // The two other axes follow in cycle: for X they are Y and Z, for Y they are Z and X. Each
        // face gets four vertices of its own, 24 in all, so normals stay flat at the edges.
        Vec3 s = axes[(a + 1) % 3];
        Vec3 t = axes[(a + 2) % 3];
        for (float sign : {1.0f, -1.0f}) {
            Vec3 nn = n * sign;
            Vec3 c = Scale(nn, h);
            Vec3 ss = Scale(s, h);
            Vec3 tt = Scale(t, h);
            // The same corner order serves both signs; AddQuad reverses the winding for one of the
            // two opposite faces.
            m->AddQuad(c - ss - tt, c - ss + tt, c + ss + tt, c + ss - tt, nn, colour);
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, Vec4 colour) {
    auto m = std::make_shared<Mesh>("Cylinder");
    // Fewer than three sides would enclose no volume, and zero would divide by zero below.
    segments = std::max(segments, 3);
    float hy = height * 0.5f;
    // Sides: a seam column is duplicated so the texture wraps once around.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        float angle = u * 2.0f * kPi;
        Vec3 n{std::cos(angle), 0, std::sin(angle)};
        m->vertices.push_back({{n.x * radius, -hy, n.z * radius}, n, {u, 0}, colour});
        m->vertices.push_back({{n.x * radius, hy, n.z * radius}, n, {u, 1}, colour});
    }
    for (int i = 0; i < segments; ++i) {
        // Column i holds its bottom vertex at 2i and its top one at 2i + 1, so i = 3 joins 6 and 7
        // to 8 and 9.
        auto b0 = static_cast<uint32_t>(i * 2);
        uint32_t t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const Vec3& pb0 = m->vertices[b0].position;
        // The first column's normal can stand for the whole panel: with three or more segments it
        // is at most 60 degrees off the panel's true normal, so the sign of the dot product is
        // reliable.
        Vec3 outward = m->vertices[b0].normal;
        if (Dot(Cross(m->vertices[t0].position - pb0, m->vertices[t1].position - pb0), outward) >=
            0) {
            m->indices.insert(m->indices.end(), {b0, t0, t1, b0, t1, b1});
        } else {
            m->indices.insert(m->indices.end(), {b0, t1, t0, b0, b1, t1});
        }
    }
    for (float sign : {1.0f, -1.0f}) {
        Vec3 n{0, sign, 0};
        // The caps repeat the rim positions because their normals point along Y, not outwards.
        // With 16 segments the sides take 34 vertices and each cap 18, so the first centre is
        // vertex 34 and the second 52.
        auto centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, hy * sign, 0}, n, {0.5f, 0.5f}, colour});
        for (int i = 0; i <= segments; ++i) {
            float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            float c = std::cos(angle), s = std::sin(angle);
            m->vertices.push_back({{c * radius, hy * sign, s * radius},
                                   n,
                                   {0.5f + c * 0.5f, 0.5f + s * 0.5f},
                                   colour});
        }
        for (int i = 0; i < segments; ++i) {
            // The ring starts right after the centre and has segments + 1 points, so b exists for
            // the last triangle too.
            uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            uint32_t b = a + 1;
            Vec3 pc = m->vertices[centre].position;
            if (Dot(Cross(m->vertices[a].position - pc, m->vertices[b].position - pc), n) >= 0) {
                m->indices.insert(m->indices.end(), {centre, a, b});
            } else {
                m->indices.insert(m->indices.end(), {centre, b, a});
            }
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int subdivisions, Vec4 colour) {
    auto m = std::make_shared<Mesh>("Plane");
    subdivisions = std::max(subdivisions, 1);
    // Points per side, one more than the quads: 2 subdivisions give 3 x 3 = 9 vertices and 8
    // triangles.
    int row = subdivisions + 1;
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(subdivisions);
            float v = static_cast<float>(j) / static_cast<float>(subdivisions);
            m->vertices.push_back(
                {{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vec3::Up(), {u, v}, colour});
        }
    }
    for (int j = 0; j < subdivisions; ++j) {
        for (int i = 0; i < subdivisions; ++i) {
            // Vertices were written row by row, x fastest. With 2 subdivisions, the cell i = 1, j
            // = 1 has a = 4, b = 5, c = 7, d = 8.
            auto a = static_cast<uint32_t>(j * row + i);
            uint32_t b = a + 1;
            auto c = static_cast<uint32_t>(a + static_cast<uint32_t>(row));
            uint32_t d = c + 1;
            // a→c→d is clockwise seen from above (+Z is forward, +X right).
            m->indices.insert(m->indices.end(), {a, c, d, a, d, b});
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Wedge(Vec3 size, Vec4 colour) {
    auto m = std::make_shared<Mesh>("Wedge");
    Vec3 h = size * 0.5f;
    Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z};  // bottom front edge
    Vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};    // bottom back edge
    Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // top back edge
    m->AddQuad(fl, bl, br, fr, -Vec3::Up(), colour);
    m->AddQuad(bl, tl, tr, br, Vec3::Forward(), colour);
    // Perpendicular to the rise (0, size.y, size.z) and tilted up and to the front. A size of (1,
    // 3, 4) gives (0, 0.8, -0.6).
    Vec3 slope = Vec3{0, size.z, -size.y}.Normalized();
    m->AddQuad(fl, tl, tr, fr, slope, colour);
    m->AddTriangle(fl, tl, bl, -Vec3::Right(), colour);
    m->AddTriangle(fr, br, tr, Vec3::Right(), colour);
    m->RecalculateBounds();
    return m;
}

}  // namespace furrow
