#pragma once
// Held state and edges of one button-like control (a virtual button, a key, a mouse
// button), as the frame sees it. Writers report the raw state at any time; Latch() turns
// what happened since the last frame into this frame's held / down / up.
//
// A press always reads as held for at least one frame, and down and up edges alternate,
// at most one per frame, so a poller never sees both in one frame:
// - a press and release between two frames reads down (and held) on the next frame and up
//   on the one after;
// - a second such tap while the first still reads held is kept and reads down on the frame
//   after the first one's up edge (only one is kept; faster taps merge);
// - a release and re-press between two frames while held reads as one continuous hold.

namespace furrow {

class PressState {
public:
    void Set(bool held) {
        if (held && !_raw) {
            _pressed = true;
        }
        _raw = held;
    }
    // A press and release between two frames; nothing while the control is held down.
    void Tap() {
        if (!_raw) {
            _pressed = true;
        }
    }

    void Latch() {
        _down = _up = false;
        if (_held) {
            if (!(_rawAtLatch && _raw)) {
                _held = false;
                _up = true;
                // Pressed again after the release and let go before this frame.
                _kept = _pressed && !_raw;
            }
        } else if (_raw || _pressed || _kept) {
            _held = true;
            _down = true;
            _kept = false;
        }
        _rawAtLatch = _raw;
        _pressed = false;
    }

    // Puts back a frame as it was once latched (a replay); what the device reports now is
    // left alone for the next latch.
    void RestoreLatched(bool held, bool down, bool up) {
        _held = held;
        _down = down;
        _up = up;
    }

    bool held() const { return _held; }
    bool down() const { return _down; }
    bool up() const { return _up; }
    bool raw() const { return _raw; }

private:
    bool _raw = false;
    bool _pressed = false;  // went from released to pressed since the last latch
    bool _rawAtLatch = false;
    bool _kept = false;
    bool _held = false;
    bool _down = false;
    bool _up = false;
};

}  // namespace furrow
