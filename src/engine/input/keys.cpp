/*
 * Turns key and gamepad button names typed by people into enum values, and keys back into their
 * canonical names. Input is first squashed to one spelling. A key name is then tried as a single
 * letter or digit, next against the canonical table and last against the aliases, and the first
 * match wins. The tables are constant and the lookups share no other state, so calls can come in
 * any order.
 */
#include "engine/input/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Indexed by the numeric value of Key, so the order here must follow the enum exactly. A new key
// needs its name at the same position, or the names after it shift by one.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backquote",
    "KeypadEnter",
};

// Lower case without spaces, underscores or dashes: "Left Shift" and "left_shift" both read "leftshift".
std::string Squash(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for non-ASCII bytes.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// The name is compared with the squashed input exactly as written here, so an entry containing a
// capital letter could not match.
struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"enter", Key::Return},     {"esc", Key::Escape},       {"up", Key::UpArrow},
    {"down", Key::DownArrow},   {"left", Key::LeftArrow},   {"right", Key::RightArrow},
    {"shift", Key::LeftShift},  {"lshift", Key::LeftShift}, {"rshift", Key::RightShift},
    {"ctrl", Key::LeftControl}, {"control", Key::LeftControl}, {"leftctrl", Key::LeftControl},
    {"rightctrl", Key::RightControl}, {"alt", Key::LeftAlt}, {"del", Key::Delete},
    {"pgup", Key::PageUp},      {"pgdn", Key::PageDown},    {"-", Key::Minus},
    {"=", Key::Equals},         {",", Key::Comma},          {".", Key::Period},
    {"/", Key::Slash},          {"`", Key::Backquote},      {"[enter]", Key::KeypadEnter},
};

}  // namespace

Key KeyFromName(std::string_view name) {
    const std::string s = Squash(name);
    if (s.empty()) return Key::None;
    // Relies on A to Z being consecutive in Key: "w" is 22 past 'a', so it gives Key::A + 22 = 23,
    // which is Key::W.
    if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (s[0] - 'a'));
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (s[0] - '0'));
    // Starts at 1 so that "None" is not matched as a key. Table names are squashed too, which lets
    // "left shift" meet "LeftShift".
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (Squash(kKeyNames[i]) == s) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (a.name == s) return a.key;
    return Key::None;
}

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= static_cast<int>(Key::Count)) return kKeyNames[0];
    return kKeyNames[i];
}

// The names follow the order of GamepadButton, and the loop runs to Count, so a new button needs
// an entry here as well. "DPad Up" squashes to "dpadup", index 11, which is DpadUp.
GamepadButton GamepadButtonFromName(std::string_view name, bool* ok) {
    static constexpr std::string_view names[] = {"a", "b", "x", "y", "back", "guide", "start",
                                                 "leftstick", "rightstick", "leftshoulder",
                                                 "rightshoulder", "dpadup", "dpaddown", "dpadleft",
                                                 "dpadright"};
    const std::string s = Squash(name);
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
        if (names[i] == s) {
            if (ok) *ok = true;
            return static_cast<GamepadButton>(i);
        }
    }
    if (ok) *ok = false;
    // A is also a valid answer, so only ok tells a failed lookup from a real "a".
    return GamepadButton::A;
}

}  // namespace engine
