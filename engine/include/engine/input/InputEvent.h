#pragma once

#include <variant>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// One change reported by an input source (a window backend, an input script). The input system
// turns the changes of each frame into that frame's readings. Positions are screen pixels with
// the origin at the bottom-left corner.

// A finger landed (Began), moved (Moved; Stationary reads the same), lifted (Ended) or was
// taken away (Canceled).
struct TouchEvent {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;

    friend bool operator==(const TouchEvent&, const TouchEvent&) = default;
};

struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = false;  // pressed (true) or released (false)

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct MouseButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool down = false;

    friend bool operator==(const MouseButtonEvent&, const MouseButtonEvent&) = default;
};

struct MousePositionEvent {
    Vector2 position;

    friend bool operator==(const MousePositionEvent&, const MousePositionEvent&) = default;
};

using InputEvent = std::variant<TouchEvent, KeyEvent, MouseButtonEvent, MousePositionEvent>;

}  // namespace engine
