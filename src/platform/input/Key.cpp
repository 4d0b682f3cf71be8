/*
 * Converts between key names and Key values through one table indexed by the enum's value. keyName
 * reads the table directly; keyFromName normalises its input, then tries the table, the aliases
 * and finally a lone digit, and the first match wins. Nothing is stored between calls.
 */
#include "platform/input/Key.h"

#include <cctype>
#include <utility>

namespace eng {

namespace {

// Entry i names enum value i, so the order here must follow Key exactly. A short list would still
// compile, but its last entries would be null pointers, which keyFromName would turn into strings.
const char* const kNames[keyCount] = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Backspace", "Tab",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "GamepadA", "GamepadB", "GamepadUp", "GamepadDown", "GamepadLeft", "GamepadRight",
};

// Lower case without blanks, '_' and '-'.
std::string normalise(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        if (ch == ' ' || ch == '_' || ch == '-' || ch == '\t') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

// Compared with normalised input, so an alias written here with capitals or separators would never
// match.
const std::pair<const char*, Key> kAliases[] = {
    {"leftarrow", Key::Left},       {"rightarrow", Key::Right},     {"uparrow", Key::Up},
    {"downarrow", Key::Down},       {"return", Key::Enter},         {"esc", Key::Escape},
    {"spacebar", Key::Space},       {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl},
    {"lshift", Key::LeftShift},     {"rshift", Key::RightShift},    {"lctrl", Key::LeftControl},
    {"rctrl", Key::RightControl},   {"lalt", Key::LeftAlt},         {"ralt", Key::RightAlt},
};

} // namespace

Key keyFromName(const std::string& name) {
    const std::string n = normalise(name);
    if (n.empty()) return Key::Unknown;
    for (int i = 1; i < keyCount; ++i)
        if (n == normalise(kNames[i])) return static_cast<Key>(i);
    for (const auto& [alias, key] : kAliases)
        if (n == alias) return key;
    // "1" and "Alpha1" for the digit row.
    std::string digits = n;
    // "Alpha1" arrives as "alpha1", is cut to "1" and gives Digit0 + 1; "alpha12" leaves two
    // characters and ends as Unknown.
    if (digits.rfind("alpha", 0) == 0) digits = digits.substr(5);
    if (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (digits[0] - '0'));
    return Key::Unknown;
}

std::string keyName(Key key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= keyCount) return kNames[0];
    return kNames[i];
}

} // namespace eng
