/*
 * Reads and writes one float of a scene object, chosen by an AnimProperty. Axis turns the property
 * into a component index and the small helpers turn the index into a reference, so Read and Write
 * agree on which float is meant. Supports tells whether the object has the component a property
 * lives on. Read and Write use that component without a null check, so ask Supports first for
 * anchored position, size, alpha, colour and fill.
 */
#include "engine/anim/AnimPropertyAccess.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace furrow {
namespace {

// Returns a reference into `v`, so the same helper serves for reading and for assigning. An index
// other than 0 or 1 gives z.
float& Component3(Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
float& Component2(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
// Colours keep red, green, blue and alpha in x, y, z and w, so ColorA, index 3, lands on w.
float& Channel(Vec4& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
}

int Axis(AnimProperty p) {
    switch (p) {
        case AnimProperty::LocalPositionY:
        case AnimProperty::LocalScaleY:
        case AnimProperty::AnchoredPositionY:
        case AnimProperty::SizeDeltaY:
        case AnimProperty::ColorG:
            return 1;
        case AnimProperty::LocalPositionZ:
        case AnimProperty::LocalScaleZ:
        case AnimProperty::ColorB:
            return 2;
        case AnimProperty::ColorA:
            return 3;
        // The X properties and ColorR rely on this default, as does anything without an axis. A
        // new Y or Z property has to be listed above, or it would silently act on x.
        default:
            return 0;
    }
}

}  // namespace

bool AnimPropertyAccess::Supports(const SceneObject& obj, AnimProperty p) {
    switch (p) {
        case AnimProperty::AnchoredPositionX:
        case AnimProperty::AnchoredPositionY:
        case AnimProperty::SizeDeltaX:
        case AnimProperty::SizeDeltaY:
            return obj.GetComponent<RectTransform>() != nullptr;
        case AnimProperty::GroupAlpha:
            return obj.GetComponent<CanvasGroup>() != nullptr;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA:
            return obj.GetComponent<Graphic>() != nullptr;
        case AnimProperty::FillAmount:
            return obj.GetComponent<Image>() != nullptr;
        // What is left lives on the transform, which the object always has. A new property kept on
        // another component needs its own case, or it would be reported as supported everywhere.
        default:
            return true;
    }
}

float AnimPropertyAccess::Read(const SceneObject& obj, AnimProperty p) {
    const Transform& t = obj.transform();
    switch (p) {
        case AnimProperty::LocalPositionX:
        case AnimProperty::LocalPositionY:
        case AnimProperty::LocalPositionZ: {
            // A local copy, because the helper needs a variable it can refer to.
            Vec3 v = t.localPosition();
            return Component3(v, Axis(p));
        }
        case AnimProperty::LocalScaleX:
        case AnimProperty::LocalScaleY:
        case AnimProperty::LocalScaleZ: {
            Vec3 v = t.localScale();
            return Component3(v, Axis(p));
        }
        case AnimProperty::LocalEulerZ: {
            float z = t.localEulerAngles().z;
            // Brings angles above 180 down to negative ones, so a small turn either side of zero
            // reads as a small number: 350 becomes -10, 270 becomes -90, and 180 stays.
            return z > 180 ? z - 360 : z;
        }
        case AnimProperty::AnchoredPositionX:
        case AnimProperty::AnchoredPositionY: {
            Vec2 v = obj.GetComponent<RectTransform>()->anchoredPosition;
            return Component2(v, Axis(p));
        }
        case AnimProperty::SizeDeltaX:
        case AnimProperty::SizeDeltaY: {
            Vec2 v = obj.GetComponent<RectTransform>()->sizeDelta;
            return Component2(v, Axis(p));
        }
        case AnimProperty::GroupAlpha:
            return obj.GetComponent<CanvasGroup>()->alpha;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA: {
            Vec4 c = obj.GetComponent<Graphic>()->color;
            return Channel(c, Axis(p));
        }
        case AnimProperty::FillAmount:
            return obj.GetComponent<Image>()->fillAmount();
    }
    // Reached only for a property with no case above.
    return 0;
}

// Leaves the object untouched when the value is already there, which spares the setters. The
// comparison is exact and uses Read's form of the value: an object turned to 350 reads -10, so
// writing 350 again is not skipped but sets the same rotation.
void AnimPropertyAccess::Write(SceneObject& obj, AnimProperty p, float value) {
    if (Read(obj, p) == value) {
        return;
    }
    Transform& t = obj.transform();
    switch (p) {
        case AnimProperty::LocalPositionX:
        case AnimProperty::LocalPositionY:
        case AnimProperty::LocalPositionZ: {
            // The setter takes the whole vector, so the current one is fetched and a single axis
            // replaced; the other two keep their values.
            Vec3 v = t.localPosition();
            Component3(v, Axis(p)) = value;
            t.SetLocalPosition(v);
            break;
        }
        case AnimProperty::LocalScaleX:
        case AnimProperty::LocalScaleY:
        case AnimProperty::LocalScaleZ: {
            Vec3 v = t.localScale();
            Component3(v, Axis(p)) = value;
            t.SetLocalScale(v);
            break;
        }
        case AnimProperty::LocalEulerZ:
            // Replaces the whole rotation: the x and y angles become zero, whatever they were.
            t.SetLocalRotation(Quat::Euler(0, 0, value));
            break;
        case AnimProperty::AnchoredPositionX:
        case AnimProperty::AnchoredPositionY:
            // Assigned straight into the component's field, unlike the transform values and the
            // fill amount, which go through setters.
            Component2(obj.GetComponent<RectTransform>()->anchoredPosition, Axis(p)) = value;
            break;
        case AnimProperty::SizeDeltaX:
        case AnimProperty::SizeDeltaY:
            Component2(obj.GetComponent<RectTransform>()->sizeDelta, Axis(p)) = value;
            break;
        case AnimProperty::GroupAlpha:
            obj.GetComponent<CanvasGroup>()->alpha = value;
            break;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA:
            Channel(obj.GetComponent<Graphic>()->color, Axis(p)) = value;
            break;
        case AnimProperty::FillAmount:
            obj.GetComponent<Image>()->SetFillAmount(value);
            break;
    }
}

}  // namespace furrow
