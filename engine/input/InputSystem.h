#pragma once
// InputSystem: owns the input feed and latches it at the start of every frame, before any
// component updates, so every poller of a frame sees the same buttons, axes and edges. Add
// it before the other systems: engine.AddSystem(std::make_unique<InputSystem>()).
// Writers reach the feed through it: InputSystem::Current()->feed().SetButton(...).

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"

namespace furrow {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system of the running engine, or nullptr.
    static InputSystem* Current() { return _current; }

    InputFeed& feed() { return _feed; }
    const InputFeed& feed() const { return _feed; }

    // Whether the player's last input came from keys or a pad rather than a mouse or a
    // finger. The UI's focus follows it (engine/ui's UiNavigator sets and reads it); it is
    // kept here, once per engine, so it carries over from one scene to the next.
    bool keysInUse = false;

    // Called right after each latch: a recorder reads the frame here, a replay puts its
    // recorded frame in place of the live one.
    std::function<void(InputFeed&)> afterLatch;

    void OnFrameBegin() override;

private:
    static inline InputSystem* _current = nullptr;
    InputFeed _feed;
};

}  // namespace furrow
