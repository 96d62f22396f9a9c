#pragma once
// UiNavigator: keyboard and game-pad control of a screen's buttons, through the same
// widgets the mouse and fingers use. Arrows (or the "Horizontal"/"Vertical" axes: the pad's
// stick, W/A/S/D) move the focus to the nearest control in that direction, Enter (or the
// pad's A, "Mount") presses it, Escape (or the pad's B, "Brake") presses the first of
// `cancelButtons` that can be reached.
//
// A control can be reached when it is interactable and is what a tap on its centre would
// hit (or shares its object with what the tap reaches, as a text's link does): a dialog laid
// over a panel keeps the focus inside the dialog without being told.
//
// While the keys or a pad are in use (the last input came from them, not from the mouse or a
// finger), a panel or dialog that opens has its starting control focused at once, so the
// first Enter presses it.
//
// A focused scroll view (ScrollRect) takes up and down to scroll until it reaches that
// end; the next press moves on. Controls inside its content can be reached while the view
// can, even scrolled out of sight, and are looked for at the view's edge.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {

class Button;
class SceneObject;
class Selectable;

class UiNavigator : public Component {
public:
    // Where the focus lands when a direction or Enter is first pressed, when it can be reached.
    Ref<Selectable> firstFocus;
    // Dialogs' own starting controls, most specific first: the first that can be reached
    // wins over `firstFocus` (a dialog laid over the panel hides the panel's own start).
    std::vector<Ref<Selectable>> dialogFocus;
    // The "back" controls, most specific first (a dialog's close before its panel's back).
    std::vector<Ref<Button>> cancelButtons;
    // When set, the navigator acts only while one of these is shown, and reaches only the
    // controls under the ones shown: a level's panels, while the same keys drive the game
    // the rest of the time.
    std::vector<Ref<SceneObject>> activeWhile;

    static constexpr float kAxisPress = 0.5f;
    static constexpr float kAxisRelease = 0.3f;

    void OnUpdate() override;
    void OnAfterUpdate() override;
    void OnDisable() override;

    // What the keys do, for callers that read input elsewhere.
    void Move(Vec2 direction);
    void Submit();
    void Cancel();

    // The controls that can be reached now, in scene order.
    static std::vector<Selectable*> Reachable();
    static bool CanReach(const Selectable& control);

    // Whether the player's last input came from keys or a pad (kept across scenes by the
    // input system).
    bool keysInUse() const;
    // Whether the keys reach this navigator's controls now (see activeWhile).
    bool IsActive() const;

private:
    // The mouse moved or clicked, or a finger touched: the pointer is in use again.
    bool PointerUsed();
    void SetKeysInUse(bool inUse);
    // Reachable(), less what lies outside the panels shown when activeWhile is set.
    std::vector<Selectable*> Controls() const;
    bool InScope(const Selectable& control) const;
    Vec2 ReadDirection();
    // Focuses `firstFocus` when it can be reached, else the control a reader starts at.
    void FocusStart(const std::vector<Selectable*>& controls);

    Vec2 _axisHeld{};
    bool _keysInUse = false;
    bool _pointerSeen = false;
    Vec2 _lastPointer{};
};

}  // namespace furrow
