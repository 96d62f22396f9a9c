#pragma once
// DragHandler: what a component implements to take over a pointer that moves while held.
// UiEventSystem looks for the nearest enabled one on the pressed graphic's object or its
// parents. Once the pointer has moved kDragThreshold pixels from where it went down, the
// drag belongs to that handler: the control that was pressed is released without a click
// (unless it keeps its drags itself, as a slider does).

#include "engine/ui/PointerHandler.h"

namespace furrow {

class DragHandler {
public:
    static constexpr float kDragThreshold = 10;  // screen pixels

    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    // The pointer went up, or the handler went away.
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}

protected:
    ~DragHandler() = default;
};

}  // namespace furrow
