/*
 * Carries out what game code asks of scene objects: calling operations by name, cloning,
 * destroying and finding. A call by name looks the name up in the components' call tables, hands
 * routines to the scheduler and counts answers and mismatches, from which Report makes the result.
 * A clone is made by a Cloner used for one run, which copies objects, then components, then
 * redirects the copied Refs, and only after that lets hooks run. Lookups ask the persistent scene
 * before the active one, and destruction goes to the scene's queue or, with a delay, to the
 * engine.
 */
#include "engine/core/Objects.h"

#include <cxxabi.h>

#include <memory>
#include <typeinfo>
#include <unordered_map>

namespace furrow {

namespace {

// Gives a readable class name for log lines; if demangling fails, the raw name from typeid is
// used.
std::string TypeName(const Component& c) {
    int status = 0;
    const char* raw = typeid(c).name();
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                             std::free);
    std::string name = status == 0 && d ? d.get() : raw;
    if (name.rfind("furrow::", 0) == 0) {
        // The prefix is 8 characters long, so "furrow::Door" becomes "Door".
        name = name.substr(8);
    }
    return name;
}

// Answers `name` on one object's components; counts answers and argument mismatches.
void CallOn(SceneObject& obj, std::string_view name, const CallArg& arg, int& answered,
            int& mismatched) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    const auto& comps = obj.components();
    // Walks by index and reads the size again on each pass, so no iterator is held across the
    // invoked operation, which is free to add components.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        const CallEntry* entry = c.Calls().Find(name);
        if (!entry) {
            continue;
        }
        Routine r;
        // A false result means the operation cannot take this argument. It is logged and counted,
        // and the remaining components still get their turn.
        if (!entry->invoke(c, arg, &r)) {
            ++mismatched;
            Log::Error("[core] call \"" + std::string(name) + "\" on \"" + obj.name() +
                       "\": " + TypeName(c) + " cannot take " + arg.Describe());
            continue;
        }
        ++answered;
        if (entry->isRoutine) {
            // For a routine, invoke has only filled r; it begins to run once the scheduler takes
            // it over. The name goes along so that the routine can be stopped by name.
            Engine::Current().scheduler().Start(c, std::move(r), std::string(name));
        }
    }
}

void BroadcastOn(SceneObject& obj, std::string_view name, const CallArg& arg, int& answered,
                 int& mismatched) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    CallOn(obj, name, arg, answered, mismatched);
    // A copy of the child list, because the operations called below may add, remove or move
    // children during the loop.
    std::vector<Transform*> kids = obj.transform().children();
    for (Transform* k : kids) {
        BroadcastOn(k->object(), name, arg, answered, mismatched);
    }
}

bool Report(SceneObject& target, std::string_view name, Receiver receiver, int answered,
            int mismatched) {
    // A mismatch has already logged its own error in CallOn, so it does not also count as a
    // missing receiver. An inactive target leaves both counts at 0 and is reported here.
    if (answered == 0 && mismatched == 0 && receiver == Receiver::Required) {
        Log::Error("[core] call \"" + std::string(name) + "\" on \"" + target.name() +
                   "\" has no receiver");
    }
    return answered > 0;
}

}  // namespace

std::string CallArg::Describe() const {
    // std::visit picks the overload for the value held, so each type CallArg can hold needs one
    // that accepts it. Null pointers get their own wording and are not dereferenced.
    struct V {
        std::string operator()(std::monostate) const { return "no argument"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return "int " + std::to_string(i); }
        std::string operator()(float f) const { return "float " + std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Component* c) const {
            return c ? TypeName(*c) + " of \"" + c->object().name() + "\"" : "null component";
        }
        std::string operator()(SceneObject* o) const {
            return o ? "object \"" + o->name() + "\"" : "null object";
        }
    };
    return std::visit(V{}, _value);
}

bool SendCall(SceneObject& target, std::string_view name, const CallArg& arg, Receiver receiver) {
    int answered = 0, mismatched = 0;
    CallOn(target, name, arg, answered, mismatched);
    return Report(target, name, receiver, answered, mismatched);
}

bool BroadcastCall(SceneObject& target, std::string_view name, const CallArg& arg,
                   Receiver receiver) {
    int answered = 0, mismatched = 0;
    BroadcastOn(target, name, arg, answered, mismatched);
    return Report(target, name, receiver, answered, mismatched);
}

void Invoke(Component& component, std::string_view name, float delaySeconds) {
    component.Invoke(name, delaySeconds);
}

SceneObject& CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->object().scene() : Engine::Current().scenes().active();
    return scene.CreateObject(std::move(name), parent);
}

// ---- cloning ----------------------------------------------------------------------------

class Cloner final : public detail::RefPatchSink {
public:
    explicit Cloner(Scene& dest) : _dest(dest) {}

    // Works in passes because a Ref may point forward to something not copied yet: each copy must
    // be in _map before any Ref is redirected. A given pose is set as the root's world pose; with
    // a parent but no pose, the local values from CopyObjects stand.
    SceneObject& Run(const SceneObject& original, Transform* parent,
                     const std::optional<std::pair<Vec3, Quat>>& pose) {
        // Held until the copy is complete, so hooks do not see half-built objects or Refs that
        // still point at the original. It is a count, so a nested hold does not end the outer one.
        ++_dest._hookHold;
        SceneObject& root = CopyObjects(original, parent);
        CopyComponents();
        Patch();
        Transform& t = root.transform();
        if (pose) {
            t.SetPositionAndRotation(pose->first, pose->second);
        } else if (!parent) {
            t.SetPositionAndRotation(original.transform().position(),
                                     original.transform().rotation());
            // Without a parent the local scale is also the world scale, so a template scaled 2
            // under a parent scaled 3 comes out at 6.
            t.SetLocalScale(original.transform().lossyScale());
        }
        --_dest._hookHold;
        // Activation comes last, when Refs and pose are final. In a scene that is not awake yet it
        // is skipped, and Scene::Wake activates the roots later.
        if (_dest.awake() && _dest._hookHold == 0) {
            root.RefreshActivity(parent ? parent->object().activeInHierarchy() : true, true);
        }
        return root;
    }

    // Reached from Ref's copy constructors while this sink is current. The address of the new Ref
    // is kept, so that Ref must stay where it is until Patch has run.
    void Record(void* ref, detail::RefPatchFn patch, const LifePtr& oldLife) override {
        _patches.push_back({ref, patch, oldLife.get()});
    }

private:
    SceneObject& CopyObjects(const SceneObject& src, Transform* parent) {
        SceneObject& o = _dest.CreateObject(src.name(), parent);
        o._tag = src._tag;
        o._layer = src._layer;
        o._activeSelf = src._activeSelf;
        // Set directly, without hooks: a copy counts as active only if its parent is active and
        // the original's own flag is on.
        o._activeInHierarchy =
            (parent ? parent->object()._activeInHierarchy : true) && src._activeSelf;
        o._transform._localPosition = src._transform._localPosition;
        o._transform._localRotation = src._transform._localRotation;
        o._transform._localScale = src._transform._localScale;
        o._transform._worldDirty = false;
        o._transform.MarkDirty();
        // Maps the original's life token to the copy's, which is how Patch recognises a Ref to
        // this object.
        _map[src._life.get()] = o._life;
        _pairs.push_back({&src, &o});
        for (Transform* c : src._transform.children()) {
            CopyObjects(c->object(), &o._transform);
        }
        return o;
    }

    void CopyComponents() {
        // The sink is current only while components are copied, so Ref copies made elsewhere are
        // not recorded. The previous one is put back afterwards, which keeps an enclosing clone
        // recording.
        detail::RefPatchSink*& current = detail::RefPatchSink::Current();
        detail::RefPatchSink* previous = current;
        current = this;
        for (auto [src, dst] : _pairs) {
            for (const auto& c : src->_components) {
                Component::ClonerFn cloner = Component::ClonerOf(c->_classId);
                // A class without a registered cloner is left out of the copy. As it gets no entry
                // in _map, Refs to it keep pointing at the original component.
                if (!cloner) {
                    continue;
                }
                std::unique_ptr<Component> copy = cloner(*c);
                _map[c->_life.get()] = copy->_life;
                dst->Attach(std::move(copy));  // hooks are held until the end
            }
        }
        current = previous;
    }

    void Patch() {
        for (const auto& p : _patches) {
            auto it = _map.find(p.oldLife);
            // A token that is not in the map belongs to something outside the hierarchy, so that
            // Ref keeps its target.
            if (it != _map.end()) {
                p.patch(p.ref, it->second);
            }
        }
    }

    // One copied Ref: its address, the function that knows its type and can rewrite it, and the
    // token it held, used only as a key.
    struct PendingPatch {
        void* ref;
        detail::RefPatchFn patch;
        LifeToken* oldLife;
    };
    Scene& _dest;
    std::unordered_map<LifeToken*, LifePtr> _map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> _pairs;
    std::vector<PendingPatch> _patches;
};

SceneObject& Clone(const SceneObject& original, Transform* parent) {
    Scene& dest = parent ? parent->object().scene() : Engine::Current().scenes().active();
    return Cloner(dest).Run(original, parent, std::nullopt);
}

SceneObject& Clone(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene& dest = parent ? parent->object().scene() : Engine::Current().scenes().active();
    return Cloner(dest).Run(original, parent, std::make_pair(position, rotation));
}

void Destroy(SceneObject& obj, float delaySeconds) {
    // Zero and negative delays both go straight to the scene's queue.
    if (delaySeconds > 0) {
        Engine::Current().DestroyLater(obj, delaySeconds);
    } else {
        obj.scene().QueueDestroy(obj);
    }
}

void Destroy(Component& component, float delaySeconds) {
    if (delaySeconds > 0) {
        Engine::Current().DestroyLater(component, delaySeconds);
    } else {
        component.object().scene().QueueDestroy(component);
    }
}

void KeepAcrossLoads(SceneObject& obj) {
    Engine::Current().scenes().KeepAcrossLoads(obj);
}

SceneObject* FindObject(std::string_view path) {
    SceneManager& sm = Engine::Current().scenes();
    // A match among the kept objects hides one with the same path in the active scene.
    if (SceneObject* o = sm.persistent().Find(path)) {
        return o;
    }
    return sm.active().Find(path);
}

SceneObject* FindWithTag(std::string_view tag) {
    SceneManager& sm = Engine::Current().scenes();
    if (SceneObject* o = sm.persistent().FindWithTag(tag)) {
        return o;
    }
    return sm.active().FindWithTag(tag);
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    SceneManager& sm = Engine::Current().scenes();
    std::vector<SceneObject*> out;
    sm.persistent().FindAllWithTag(tag, out);
    sm.active().FindAllWithTag(tag, out);
    return out;
}

}  // namespace furrow
