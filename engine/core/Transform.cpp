/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters write local
 * values and go through MarkDirty, which flags the subtree, moves revisions on and tells
 * listeners; world getters go through UpdateWorld, which cleans the ancestors before the node
 * itself. The rule that holds this together is that everything below a dirty node is dirty too, so
 * marking can stop early. World setters convert into the parent's space and then take the local
 * path.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

std::unordered_map<const Transform*, TransformListener*>& Listeners() {
    // Never destroyed: transforms of objects held by statics may still go at exit.
    static auto* table = new std::unordered_map<const Transform*, TransformListener*>;
    return *table;
}

}  // namespace

Transform::~Transform() {
    // The flag spares transforms without a listener the table lookup.
    if (_listened) {
        Listeners().erase(this);
    }
}

// A second listener replaces the first, and null removes it. The table does not own listeners.
void Transform::SetChangeListener(TransformListener* listener) {
    if (listener) {
        Listeners()[this] = listener;
        _listened = true;
    } else if (_listened) {
        Listeners().erase(this);
        _listened = false;
    }
}

TransformListener* Transform::changeListener() const {
    if (!_listened) {
        return nullptr;
    }
    const auto it = Listeners().find(this);
    return it != Listeners().end() ? it->second : nullptr;
}

void Transform::MarkDirty() {
    // A dirty node's subtree is dirty already (reading a child cleans its parents first).
    if (_worldDirty) {
        return;
    }
    _worldDirty = true;
    // A node that is dirty already moved on when it became so, and nobody has read its pose
    // since (reading cleans it), so one step per clean-to-dirty change is enough.
    ++_revision;
    // The flag is already set, so a listener that reads this pose gets the new one. The children
    // are not marked yet, so theirs may still be the old values.
    if (TransformListener* listener = changeListener()) {
        listener->OnTransformChanged(*this);
    }
    for (Transform* c : children()) {
        c->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) {
        return;
    }
    if (_parent) {
        // Stops at the first clean ancestor, since a clean node has only clean ones above it.
        _parent->UpdateWorld();
        // Normalizing at each level keeps rounding errors from adding up down a deep tree.
        _worldRotation = (_parent->_worldRotation * _localRotation).Normalized();
        _worldScale = Scale(_parent->_worldScale, _localScale);
        // The offset is scaled, then rotated, then moved: with an unrotated parent at x = 10 and
        // scale 2, a local x of 1 lands at 12.
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Scale(_parent->_worldScale, _localPosition);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    _worldDirty = false;  // force the notification: MarkDirty() skips dirty nodes
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    _localRotation = q.Normalized();
    // MarkDirty sets the flag again before anything else can read the outdated world values.
    _worldDirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    _worldDirty = false;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

Quat Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? _parent->rotation().Inverse() * q : q);
}

// Writes both parts before the one MarkDirty, so a listener is told once and does not see a
// half-changed pose.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = (_parent->rotation().Inverse() * q).Normalized();
    } else {
        _localPosition = p;
        _localRotation = q.Normalized();
    }
    _worldDirty = false;
    MarkDirty();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return _worldPosition + _worldRotation * Scale(_worldScale, local);
}

// Undoes TransformPoint in reverse order: for a node at x = 10 with scale 2, world x = 12 gives 2,
// then 1.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    Vec3 v = _worldRotation.Inverse() * (world - _worldPosition);
    // An axis scaled to nearly zero has no inverse; it gives 0 instead of infinity, which
    // SetPosition under such a parent then stores.
    auto safe = [](float s) { return std::fabs(s) > 1e-9f ? 1.0f / s : 0.0f; };
    return Scale(v, {safe(_worldScale.x), safe(_worldScale.y), safe(_worldScale.z)});
}

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Mat4::TRS(_worldPosition, _worldRotation, _worldScale);
}

void Transform::Translate(Vec3 delta, Space space) {
    // In Self space the delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 e, Space space) {
    Quat r = Quat::Euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the node's own axes, on the left (below) about the
        // world's.
        SetLocalRotation(_localRotation * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.SqrLength() > 1e-12f) {
        SetRotation(Quat::LookRotation(d, up));
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    _object->SetParentInternal(newParent, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        return _object->SiblingIndexAtRoot();
    }
    const std::vector<Transform*>& siblings = _parent->children();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

// Takes one name per round: "a/b" finds child "a", then looks for "b" below it. An empty path
// gives this transform. Where siblings share a name the first is taken, with no return to the
// others if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children()) {
            if (c->_object->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

const std::vector<Transform*>& Transform::NoChildren() {
    // One shared empty list lets children() return a reference for leaves without allocating.
    static const std::vector<Transform*> none;
    return none;
}

// A negative index, or one at or past the end, appends: with three children, 1 inserts second and
// 3 goes last. The child must already be off its former parent's list, and its pose is not marked
// dirty here.
void Transform::AttachChild(Transform* child, int index) {
    if (!_children) {
        _children = std::make_unique<std::vector<Transform*>>();
    }
    if (index < 0 || index >= childCount()) {
        _children->push_back(child);
    } else {
        _children->insert(_children->begin() + index, child);
    }
    child->_parent = this;
    Scene::NoteHierarchyChange();
}

void Transform::DetachChild(Transform* child) {
    if (_children) {
        auto it = std::find(_children->begin(), _children->end(), child);
        if (it != _children->end()) {
            // Erasing in place keeps the order of the remaining siblings, on which GetSiblingIndex
            // rests.
            _children->erase(it);
        }
    }
    child->_parent = nullptr;
    Scene::NoteHierarchyChange();
}

}  // namespace furrow
