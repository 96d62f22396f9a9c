#pragma once
// _ClassExtensions: small operations on scene objects, transforms, physics layers, images and
// lines that any component may use. The first argument of each is the thing it extends.

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {

class Component;
class Image;
class SceneObject;
class Transform;

// The inherited name the game's code calls it by, leading underscore and all.
class _ClassExtensions {  // NOLINT(bugprone-reserved-identifier)
public:
    _ClassExtensions() = delete;

    // Kept as a hook for a quick trace; silent on purpose.
    template <class T>
    static void My_Print(const T& /*message*/) {}

    // Only a reference that was never set is null: a destroyed object still referenced
    // answers false, so callers that need a live target test IsAlive() as well.
    static bool IsNull(const Ref<SceneObject>& object) { return object.IsEmpty(); }
    static bool IsNull(const Ref<Component>& component) { return component.IsEmpty(); }

    static bool CompareName(const SceneObject& object, std::string_view name);
    // Keeps the object's world placement.
    static void SetParent(SceneObject& object, SceneObject& parent);
    // The children are still there for the rest of the frame: destruction is deferred.
    static void DestroyChildren(SceneObject& parent);
    static void MoveChildren(SceneObject& from, SceneObject& to);

    // Bit i is set when `layer` collides with layer i in the layer matrix; -1 reads the
    // object's own layer. Without a physics world nothing is ignored.
    static uint32_t GetLayerCollisionMask(const SceneObject& object, int layer);

    // World origin, then local identity rotation and unit scale.
    static void ResetTransform(Transform& transform);
    static void SetPositionX(Transform& transform, float x);
    static void SetPositionY(Transform& transform, float y);
    static void SetPositionZ(Transform& transform, float z);

    // The orthogonal projection of `point` onto the line. A direction passed as normalised
    // is taken as it is, so one that is not of unit length scales the offset by its squared
    // length; a direction of length 0.00001 or less gives `pointOnLine`.
    static Vec3 NearestPointOnLine(Vec3 lineDirection, Vec3 point, Vec3 pointOnLine,
                                   bool isNormalized);

    // Sets the image's alpha, keeping its colour; nothing when the image is gone.
    static void SetTransparency(const Ref<Image>& image, float transparency);
};

}  // namespace furrow
