#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

// Where a finger is in its life. A finger reads Began in the frame it lands, Moved or Stationary
// in every frame it stays down (Moved when its position changed since the frame before), and
// Ended (lifted) or Canceled (taken away by the system) in the frame it leaves; the frame after,
// it is gone.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as read in the current frame.
struct Touch {
    int fingerId = -1;      // stable while the finger is down; ids may be reused by later fingers
    Vector2 position;       // pixels, origin at the bottom-left corner of the screen, x right, y up
    Vector2 deltaPosition;  // pixels moved since the frame before; zero in the Began frame
    TouchPhase phase = TouchPhase::Canceled;

    friend bool operator==(const Touch&, const Touch&) = default;
};

// The lower-case name input scripts use: "began", "moved", "stationary", "ended", "canceled".
[[nodiscard]] std::string_view TouchPhaseName(TouchPhase phase);
// The phase of one of those exact names; nullopt for any other text.
[[nodiscard]] std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

}  // namespace engine
