#pragma once
// PointerHandler: what a component implements to hear the pointer. UiEventSystem sends
// each event to the first handler on the topmost hit graphic's object or its parents.

#include "engine/core/Math.h"

namespace furrow {

class Graphic;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{};         // screen pixels, origin bottom-left
    Vec2 pressPosition{};    // where this pointer went down
    Graphic* hit = nullptr;  // the topmost graphic under `position`; not looked up for drags
};

class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    // To the handler that received the down, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    // After the up, when the pointer went down and up over this same handler.
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // Pointer moves while held, to the handler that received the down.
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    // True for controls that follow the pointer themselves (a slider's knob): a scroll view
    // around them then leaves their drags alone.
    virtual bool HoldsPointerDrags() const { return false; }

protected:
    ~PointerHandler() = default;
};

}  // namespace furrow
