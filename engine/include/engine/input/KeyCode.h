#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The keys the engine knows. A key's name is its enumerator's name ("Space", "LeftShift",
// "Alpha7"); input scripts use it. The device's back key arrives as Escape.
enum class KeyCode : std::uint8_t {
    None,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,  // F12 stays last (KEY_CODE_COUNT)
    // clang-format on
};

// Number of key codes, None included; every KeyCode converts to an index below it.
inline constexpr std::size_t KEY_CODE_COUNT = static_cast<std::size_t>(KeyCode::F12) + 1;

// "Space" for KeyCode::Space; "" for a value outside the enum.
[[nodiscard]] std::string_view KeyCodeName(KeyCode key);
// The key of an exact, case-sensitive name ("None" included); nullopt for any other text.
[[nodiscard]] std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
