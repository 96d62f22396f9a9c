/*
 * Implements small helpers that keep no state of their own. The two operations on children walk a
 * copied list from ChildrenOf, and the one that moves them goes through SetParent, so the children
 * keep their world placement. The single-axis setters read and write world position.
 */
#include "game/common/_ClassExtensions.h"

#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"

namespace furrow {

namespace {

// The pointers are borrowed: use the list at once, since it does not keep the children alive.
std::vector<SceneObject*> ChildrenOf(const SceneObject& parent) {
    const Transform& t = parent.transform();
    const int count = t.childCount();
    std::vector<SceneObject*> children;
    children.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        children.push_back(&t.GetChild(i)->object());
    }
    return children;
}

}  // namespace

bool _ClassExtensions::CompareName(const SceneObject& object, std::string_view name) {
    return object.name() == name;
}

void _ClassExtensions::SetParent(SceneObject& object, SceneObject& parent) {
    object.transform().SetParent(&parent.transform(), true);
}

void _ClassExtensions::DestroyChildren(SceneObject& parent) {
    for (SceneObject* child : ChildrenOf(parent)) {
        Destroy(*child);
    }
}

void _ClassExtensions::MoveChildren(SceneObject& from, SceneObject& to) {
    // A snapshot: re-parenting shrinks the list being walked.
    for (SceneObject* child : ChildrenOf(from)) {
        SetParent(*child, to);
    }
}

// The mask starts at 0 and gains a bit per layer that is not ignored: if `layer` ignores only
// layers 0 and 2, those two bits stay clear and the others below kLayerCount are set.
uint32_t _ClassExtensions::GetLayerCollisionMask(const SceneObject& object, int layer) {
    if (layer == -1) {
        layer = object.layer();
    }
    const PhysicsWorld* world = PhysicsWorld::Current();
    uint32_t mask = 0;
    for (int i = 0; i < PhysicsWorld::kLayerCount; ++i) {
        if (!world || !world->GetIgnoreLayerCollision(layer, i)) {
            mask |= 1u << i;
        }
    }
    return mask;
}

// Under a turned or scaled parent the object sits at the world origin but still takes on that
// parent's rotation and scale.
void _ClassExtensions::ResetTransform(Transform& transform) {
    transform.SetPosition({0, 0, 0});
    transform.SetLocalRotation(Quat::Identity());
    transform.SetLocalScale({1, 1, 1});
}

void _ClassExtensions::SetPositionX(Transform& transform, float x) {
    const Vec3 p = transform.position();
    transform.SetPosition({x, p.y, p.z});
}

void _ClassExtensions::SetPositionY(Transform& transform, float y) {
    const Vec3 p = transform.position();
    transform.SetPosition({p.x, y, p.z});
}

void _ClassExtensions::SetPositionZ(Transform& transform, float z) {
    const Vec3 p = transform.position();
    transform.SetPosition({p.x, p.y, z});
}

Vec3 _ClassExtensions::NearestPointOnLine(Vec3 lineDirection, Vec3 point, Vec3 pointOnLine,
                                          bool isNormalized) {
    Vec3 d = lineDirection;
    if (!isNormalized) {
        const float length = d.Length();
        d = length > 0.00001f ? d / length : Vec3{};
    }
    // With direction (2, 0, 0), point (3, 4, 0) and pointOnLine (1, 0, 0), d becomes (1, 0, 0), t
    // is 2 and the result is (3, 0, 0).
    const float t = Dot(point - pointOnLine, d);
    return pointOnLine + d * t;
}

void _ClassExtensions::SetTransparency(const Ref<Image>& image, float transparency) {
    if (Image* i = image.Get()) {
        i->color.w = transparency;
    }
}

}  // namespace furrow
