/*
 * Maps touch phases to lowercase names and back through one table, which must keep the order of
 * the enum.
 */
#include "engine/input/Touch.h"

#include <array>

namespace engine {

namespace {

// Indexed by TouchPhase.
constexpr std::array<std::string_view, 5> NAMES = {"began", "moved", "stationary", "ended", "canceled"};

}  // namespace

// A value outside the table gives an empty view.
std::string_view TouchPhaseName(TouchPhase phase) {
    const auto index = static_cast<std::size_t>(phase);
    return index < NAMES.size() ? NAMES[index] : std::string_view();
}

// Only the exact lowercase spelling matches; "Began" gives nullopt.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

}  // namespace engine
