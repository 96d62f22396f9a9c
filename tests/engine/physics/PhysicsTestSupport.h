#pragma once
// An engine with a physics world, box helpers, and a component that writes down every
// trigger call it gets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/TestSupport.h"

namespace furrow::test {

using Journal = std::vector<std::string>;

// Writes "<object> enter <other object>" / "<object> exit <other object>".
class ContactLog : public Component {
public:
    explicit ContactLog(Journal* into = nullptr) : journal(into) {}
    Journal* journal;
    // Runs after the line is written, to act from inside the callback.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider& other) {
        if (journal) {
            journal->push_back(object().name() + " " + what + " " + other.object().name());
        }
    }
};

// Entries of `j` written by the object `name`.
inline Journal Of(const Journal& j, const std::string& name) {
    Journal out;
    for (const auto& e : j) {
        if (e.rfind(name + " ", 0) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // One physics step per frame keeps the tests' arithmetic simple.
        Time::fixedDeltaTime = kFrame;
    }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    Journal journal;

    SceneObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = true,
                     Transform* parent = nullptr) {
        SceneObject& o = engine.scenes().active().CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>(Vec3{}, size, trigger);
        o.AddComponent<ContactLog>(&journal);
        return o;
    }

    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
};

}  // namespace furrow::test
