#pragma once
// The keys a desktop game reads. Letters, digits and the printable and control keys carry
// their character codes (C is 99), so a key stored as a number in scene data means what the
// character means; the others are numbered from 256 on, in our own order.

#include <optional>
#include <string_view>

namespace furrow {

// Every key once: its name, its number and the SDL scancode suffix of the key in that
// place on the keyboard (the platform layer pastes it onto SDL_SCANCODE_).
#define FURROW_KEYS(ENTRY)                \
    ENTRY(Backspace, 8, BACKSPACE)        \
    ENTRY(Tab, 9, TAB)                    \
    ENTRY(Return, 13, RETURN)             \
    ENTRY(Escape, 27, ESCAPE)             \
    ENTRY(Space, 32, SPACE)               \
    ENTRY(Quote, 39, APOSTROPHE)          \
    ENTRY(Comma, 44, COMMA)               \
    ENTRY(Minus, 45, MINUS)               \
    ENTRY(Period, 46, PERIOD)             \
    ENTRY(Slash, 47, SLASH)               \
    ENTRY(Digit0, 48, 0)                  \
    ENTRY(Digit1, 49, 1)                  \
    ENTRY(Digit2, 50, 2)                  \
    ENTRY(Digit3, 51, 3)                  \
    ENTRY(Digit4, 52, 4)                  \
    ENTRY(Digit5, 53, 5)                  \
    ENTRY(Digit6, 54, 6)                  \
    ENTRY(Digit7, 55, 7)                  \
    ENTRY(Digit8, 56, 8)                  \
    ENTRY(Digit9, 57, 9)                  \
    ENTRY(Semicolon, 59, SEMICOLON)       \
    ENTRY(Equals, 61, EQUALS)             \
    ENTRY(LeftBracket, 91, LEFTBRACKET)   \
    ENTRY(Backslash, 92, BACKSLASH)       \
    ENTRY(RightBracket, 93, RIGHTBRACKET) \
    ENTRY(Backquote, 96, GRAVE)           \
    ENTRY(A, 97, A)                       \
    ENTRY(B, 98, B)                       \
    ENTRY(C, 99, C)                       \
    ENTRY(D, 100, D)                      \
    ENTRY(E, 101, E)                      \
    ENTRY(F, 102, F)                      \
    ENTRY(G, 103, G)                      \
    ENTRY(H, 104, H)                      \
    ENTRY(I, 105, I)                      \
    ENTRY(J, 106, J)                      \
    ENTRY(K, 107, K)                      \
    ENTRY(L, 108, L)                      \
    ENTRY(M, 109, M)                      \
    ENTRY(N, 110, N)                      \
    ENTRY(O, 111, O)                      \
    ENTRY(P, 112, P)                      \
    ENTRY(Q, 113, Q)                      \
    ENTRY(R, 114, R)                      \
    ENTRY(S, 115, S)                      \
    ENTRY(T, 116, T)                      \
    ENTRY(U, 117, U)                      \
    ENTRY(V, 118, V)                      \
    ENTRY(W, 119, W)                      \
    ENTRY(X, 120, X)                      \
    ENTRY(Y, 121, Y)                      \
    ENTRY(Z, 122, Z)                      \
    ENTRY(Delete, 127, DELETE)            \
    ENTRY(Up, 256, UP)                    \
    ENTRY(Down, 257, DOWN)                \
    ENTRY(Left, 258, LEFT)                \
    ENTRY(Right, 259, RIGHT)              \
    ENTRY(Insert, 260, INSERT)            \
    ENTRY(Home, 261, HOME)                \
    ENTRY(End, 262, END)                  \
    ENTRY(PageUp, 263, PAGEUP)            \
    ENTRY(PageDown, 264, PAGEDOWN)        \
    ENTRY(F1, 265, F1)                    \
    ENTRY(F2, 266, F2)                    \
    ENTRY(F3, 267, F3)                    \
    ENTRY(F4, 268, F4)                    \
    ENTRY(F5, 269, F5)                    \
    ENTRY(F6, 270, F6)                    \
    ENTRY(F7, 271, F7)                    \
    ENTRY(F8, 272, F8)                    \
    ENTRY(F9, 273, F9)                    \
    ENTRY(F10, 274, F10)                  \
    ENTRY(F11, 275, F11)                  \
    ENTRY(F12, 276, F12)                  \
    ENTRY(LeftShift, 277, LSHIFT)         \
    ENTRY(RightShift, 278, RSHIFT)        \
    ENTRY(LeftControl, 279, LCTRL)        \
    ENTRY(RightControl, 280, RCTRL)       \
    ENTRY(LeftAlt, 281, LALT)             \
    ENTRY(RightAlt, 282, RALT)            \
    ENTRY(CapsLock, 283, CAPSLOCK)        \
    ENTRY(Keypad0, 284, KP_0)             \
    ENTRY(Keypad1, 285, KP_1)             \
    ENTRY(Keypad2, 286, KP_2)             \
    ENTRY(Keypad3, 287, KP_3)             \
    ENTRY(Keypad4, 288, KP_4)             \
    ENTRY(Keypad5, 289, KP_5)             \
    ENTRY(Keypad6, 290, KP_6)             \
    ENTRY(Keypad7, 291, KP_7)             \
    ENTRY(Keypad8, 292, KP_8)             \
    ENTRY(Keypad9, 293, KP_9)             \
    ENTRY(KeypadEnter, 294, KP_ENTER)     \
    ENTRY(KeypadPlus, 295, KP_PLUS)       \
    ENTRY(KeypadMinus, 296, KP_MINUS)

enum class Key : int {
    None = 0,
#define FURROW_KEY_ENUM(name, value, scancode) name = (value),
    FURROW_KEYS(FURROW_KEY_ENUM)
#undef FURROW_KEY_ENUM
};

// "W", "Space", "Up", "F5", "Digit1"; empty for a value that names no key.
std::string_view KeyName(Key key);
// The key a name stands for, ignoring case; nothing for an unknown name.
std::optional<Key> ParseKey(std::string_view name);

}  // namespace furrow
