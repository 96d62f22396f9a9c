#pragma once
// PointerLook: whether pointer motion turns the view. Looking around is a drag: the pointer
// feeds the look axes while a look button (left, right, middle) is held, so a pointer on its
// way to a button never swings the view. With `toggles` set, for a player who cannot hold a
// button while moving the mouse, a click of the right button latches looking on and the
// next one lets it go; the left button then only clicks, so pressing a HUD button never
// latches the view.

namespace furrow {

class PointerLook {
public:
    static constexpr int kRightButton = 1;

    bool toggles = false;

    // Mouse button `button` went down or up; `anyHeld` says whether a look button is still
    // held after it.
    void Button(int button, bool down, bool anyHeld) {
        if (down && button == kRightButton && !_rightHeld) {
            _latched = !_latched;
        }
        if (button == kRightButton) {
            _rightHeld = down;
        }
        _anyHeld = anyHeld;
    }
    // Everything let go (focus lost): nothing stays latched.
    void Release() {
        _latched = false;
        _rightHeld = false;
        _anyHeld = false;
    }
    bool Looking() const { return toggles ? _latched : _anyHeld; }

private:
    bool _anyHeld = false;
    bool _rightHeld = false;
    bool _latched = false;
};

}  // namespace furrow
