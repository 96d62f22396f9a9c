#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values
// are cached and recomputed lazily; a change marks the whole subtree dirty once.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace furrow {

class SceneObject;
class Transform;

// Told when a transform's world pose changes (the physics world listens to colliders).
class TransformListener {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;

protected:
    ~TransformListener() = default;
};

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _object(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *_object; }

    Vec3 localPosition() const { return _localPosition; }
    Quat localRotation() const { return _localRotation; }
    Vec3 localScale() const { return _localScale; }
    Vec3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    Mat4 localToWorldMatrix() const;

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

    Transform* parent() const { return _parent; }
    Transform& root();
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    // Activity of the object follows its new parent (hooks run as for SetActive).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const { return children().at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const {
        return _children ? *_children : NoChildren();
    }
    int GetSiblingIndex() const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Moves on whenever the world pose may have changed (its own or an ancestor's), so a
    // cache of something computed from the pose is current while it stands.
    uint32_t revision() const { return _revision; }

    // One listener per transform, told on each change of the world pose. Few transforms have
    // one (the colliders'), so listeners are kept in a table beside them, not in each.
    void SetChangeListener(TransformListener* listener);
    TransformListener* changeListener() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Cloner;
    void MarkDirty();
    void UpdateWorld() const;
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);
    static const std::vector<Transform*>& NoChildren();

    SceneObject* _object;
    Transform* _parent = nullptr;
    // Most objects are leaves (a field's tiles): their list is only made with a first child.
    std::unique_ptr<std::vector<Transform*>> _children;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    mutable Vec3 _worldPosition{};
    mutable Quat _worldRotation{};
    mutable Vec3 _worldScale{1, 1, 1};
    mutable bool _worldDirty = false;
    bool _listened = false;  // has an entry in the listener table
    uint32_t _revision = 0;
};

// Every object holds one inline, and a field has one object per tile. A change that grows it should
// be a choice, so the build stops here (64-bit only).
static_assert(sizeof(void*) != 8 || sizeof(Transform) <= 112,
              "Transform grew past 112 bytes; shrink it back or raise this ceiling knowingly");

}  // namespace furrow
