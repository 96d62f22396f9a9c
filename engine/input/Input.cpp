/*
 * Answers input queries from the feed of the current InputSystem. Every query fetches the feed
 * anew through Frame() and keeps no pointer to it, so a system may start or go away between calls.
 * With none running, queries report false, zero or a default value, and callers need no check of
 * their own.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace furrow {
namespace {

// Warns once per gap, not on each query, as game code may ask many times a frame. Finding a system
// again rearms the warning, so a later gap is reported too.
const InputFeed* Frame() {
    static bool warned = false;
    InputSystem* system = InputSystem::Current();
    if (system) {
        warned = false;
        return &system->feed();
    }
    if (!warned) {
        warned = true;
        Log::Warning("[input] read with no input system running; reporting no input");
    }
    return nullptr;
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    const InputFeed* f = Frame();
    return f && f->ButtonHeld(name);
}

bool Input::GetButtonDown(std::string_view name) {
    const InputFeed* f = Frame();
    return f && f->ButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    const InputFeed* f = Frame();
    return f && f->ButtonUp(name);
}

float Input::GetAxis(std::string_view name) {
    const InputFeed* f = Frame();
    return f ? f->Axis(name) : 0.0f;
}

bool Input::GetKey(Key key) {
    const InputFeed* f = Frame();
    return f && f->KeyHeld(key);
}

bool Input::GetKeyDown(Key key) {
    const InputFeed* f = Frame();
    return f && f->KeyDown(key);
}

bool Input::GetKeyUp(Key key) {
    const InputFeed* f = Frame();
    return f && f->KeyUp(key);
}

bool Input::GetPadButton(PadButton button) {
    const InputFeed* f = Frame();
    return f && f->PadButtonHeld(button);
}

bool Input::GetPadButtonDown(PadButton button) {
    const InputFeed* f = Frame();
    return f && f->PadButtonDown(button);
}

Vec2 Input::mousePosition() {
    const InputFeed* f = Frame();
    // Without a system this is a default Vec2, which a caller cannot tell from a real pointer
    // position of that value.
    return f ? f->pointer() : Vec2{};
}

bool Input::GetMouseButton(int button) {
    const InputFeed* f = Frame();
    return f && f->MouseButtonHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputFeed* f = Frame();
    return f && f->MouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputFeed* f = Frame();
    return f && f->MouseButtonUp(button);
}

int Input::touchCount() {
    const InputFeed* f = Frame();
    return f ? static_cast<int>(f->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputFeed* f = Frame();
    // An index outside 0 to touchCount() - 1 gives a default Touch, so a stale index does no harm.
    if (!f || index < 0 || index >= static_cast<int>(f->touches().size())) {
        return {};
    }
    return f->touches()[static_cast<size_t>(index)];
}

}  // namespace furrow
