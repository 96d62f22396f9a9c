#pragma once
// Input: what game code reads, for the current frame. Values are latched once per frame
// by InputSystem (merging and edge rules in InputFeed.h), so every component polling in a
// frame sees the same answer. Without an InputSystem everything reads as released and 0
// (and one warning is logged).
//
//   if (Input::GetButtonDown("Mount")) { ... }
//   float steer = Input::GetAxis("Horizontal");

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PadBindings.h"
#include "engine/input/Touch.h"

namespace furrow {

class Input {
public:
    // Virtual buttons: held, went down this frame, went up this frame.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Stick axes in [-1, 1]; pointer and scroll axes ("Mouse X", "Mouse Y",
    // "Mouse ScrollWheel") are this frame's motion.
    static float GetAxis(std::string_view name);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // A game-controller button on any pad, whatever it is bound to.
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);

    // Screen pixels, origin at the bottom-left, y up.
    static Vec2 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    // In the order the fingers came down; an index out of range gives a Canceled touch with
    // finger id -1.
    static Touch GetTouch(int index);
};

}  // namespace furrow
