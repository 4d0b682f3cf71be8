#pragma once
#include <string>

namespace eng {

// Keyboard keys the game and its tools read.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // A pad's face buttons and directions (the d-pad or the left stick), for menus.
    GamepadA, GamepadB, GamepadUp, GamepadDown, GamepadLeft, GamepadRight,
    Count
};

constexpr int keyCount = static_cast<int>(Key::Count);

// The key a name stands for, ignoring case, blanks, '_' and '-': the names
// keyName gives ("Space", "A", "Digit1", "Left", "RightControl") and the usual
// aliases ("LeftArrow", "Return", "Esc", "Alpha1", "1", "Right Ctrl").
// Unknown when none matches.
Key keyFromName(const std::string& name);
// "A", "Digit0", "Space", "Left", "LeftControl", "F1"; "Unknown" for anything else.
std::string keyName(Key key);

} // namespace eng
