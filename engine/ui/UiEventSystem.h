#pragma once
// UiEventSystem: delivers pointer input to the UI. The input layer calls PointerDown /
// PointerMove / PointerUp with screen pixels (origin bottom-left); each event goes at
// once to the first PointerHandler on the topmost hit graphic's object or its parents.
// A click is an up over the same handler that received the down. A pointer that moves
// far enough while held is handed to the nearest DragHandler above what it pressed (a
// scroll view), which then hears the rest of it; the pressed control gets no click.
//
// Also lays the UI out at the start of each frame, so game code reading Transforms of
// elements sees the layout of the frame before; a frame in which nothing the layout reads
// has changed skips it (UiTree::ApplyLayoutIfChanged).

#include <cstdint>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {

class Component;
class SceneObject;

class UiEventSystem : public EngineSystem {
public:
    void PointerDown(Vec2 screenPoint, int pointerId = 0);
    void PointerMove(Vec2 screenPoint, int pointerId = 0);
    void PointerUp(Vec2 screenPoint, int pointerId = 0);
    // A down and an up at the same point.
    void Tap(Vec2 screenPoint, int pointerId = 0);
    // Where the mouse rests (no button needed): its topmost handler is the hovered one. A
    // touch screen never hovers; ClearHover forgets the last point.
    void PointerHover(Vec2 screenPoint);
    // PointerHover, unless the last one was at the same point and nothing that decides what
    // lies there has changed since (UiTree::layoutRevision): a resting mouse costs nothing.
    void RefreshHover(Vec2 screenPoint);
    void ClearHover();
    static Component* hovered();

    // Whether some element catches the pointer there (so the game can leave the touch
    // alone).
    static bool IsPointerOverUi(Vec2 screenPoint);
    bool IsPointerDown(int pointerId = 0) const;

    // The component that handles pointer events for `obj`: the first enabled handler on
    // it or on the nearest parent that has one.
    static Component* FindHandler(SceneObject& obj);
    // The first enabled DragHandler on `obj` or its nearest parent that has one.
    static Component* FindDragHandler(SceneObject& obj);

    void OnFrameBegin() override;

private:
    struct Pointer {
        Ref<Component> pressed;
        Ref<Component> dragTarget;  // who takes the pointer over once it moves
        Vec2 pressPosition{};
        bool down = false;
        bool dragging = false;
    };
    std::map<int, Pointer> _pointers;
    static inline Ref<Component> _hovered;
    // Where and on which layout the last PointerHover looked.
    Vec2 _hoverPoint{};
    std::uint64_t _hoverLayout = 0;
    bool _hoverKnown = false;
};

}  // namespace furrow
