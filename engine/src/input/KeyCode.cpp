/*
 * Translates key codes to names and back through a single table whose positions are the enum
 * values, so a name from KeyCodeName parses back to the same code.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {

// Indexed by KeyCode; the list must follow the enum exactly (its test checks every name).
constexpr std::array<std::string_view, KEY_CODE_COUNT> NAMES = {
    // clang-format off
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    // clang-format on
};
// A list that is too short would leave empty names at the end, which this catches; swapped names
// would pass.
static_assert(NAMES.back() == "F12", "one name per key code");

}  // namespace

// An out-of-range code gives an empty view.
std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < NAMES.size() ? NAMES[index] : std::string_view();
}

// The match is exact and case-sensitive: "A" is found at index 1, while "a" gives nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
