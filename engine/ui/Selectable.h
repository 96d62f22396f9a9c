#pragma once
// Selectable: the base of the controls (button, slider). It knows whether it may be used
// (its own flag and the groups above it), whether it is held down, under the mouse
// (highlighted) or holding the keyboard and pad focus (selected), and tints its target
// graphic to show that.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class Graphic;

enum class SelectionState { Normal, Pressed, Disabled, Highlighted, Selected };
enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Vec4 selectedColor{0.92f, 0.92f, 0.92f, 1};
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the state; when left empty, the graphic on this object.
    Ref<Graphic> targetGraphic;

    // The own flag, and every group above allowing interaction, on an active object.
    bool IsInteractable() const;
    // Pressed wins over selected, selected over highlighted.
    SelectionState state() const;
    Graphic* target() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnAfterUpdate() override;
    void OnDisable() override;

    // The control holding the keyboard and pad focus (UiNavigator moves it); none by default.
    static Selectable* focused() { return _focused.Get(); }
    static void SetFocused(Selectable* control) { _focused = control; }

protected:
    void RefreshTint();

private:
    bool _pressed = false;
    static inline Ref<Selectable> _focused;
};

}  // namespace furrow
