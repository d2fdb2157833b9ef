#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// The current frame's input, read from game code (the running engine's InputSystem; see there
// for when readings change and how sources combine). Without a running engine everything reads
// as idle: no touches, no keys, no buttons, the pointer at (0, 0).
class Input {
public:
    Input() = delete;

    // Names of the standard axes.
    static constexpr std::string_view HORIZONTAL = "Horizontal";  // right/D +1, left/A -1
    static constexpr std::string_view VERTICAL = "Vertical";      // up/W +1, down/S -1

    [[nodiscard]] static int TouchCount();
    // Touches in landing order; an index outside 0..TouchCount()-1 gives a default Touch
    // (fingerId -1, phase Canceled).
    [[nodiscard]] static Touch GetTouch(int index);

    [[nodiscard]] static bool GetKey(KeyCode key);      // held this frame
    [[nodiscard]] static bool GetKeyDown(KeyCode key);  // went down this frame
    [[nodiscard]] static bool GetKeyUp(KeyCode key);    // came up this frame

    // -1, 0 or +1 from the keys held now: the arrow keys or the letters (A/D, W/S); opposite keys
    // together read 0. Raw values, no smoothing or gravity: the value jumps as the keys change.
    // Another axis name reads 0 and logs one "INPUT" warning per name.
    [[nodiscard]] static float GetAxis(std::string_view axisName);

    // A named game button held by the window backend's devices ("Brake"); false without one.
    [[nodiscard]] static bool GetButton(std::string_view name);

    // The device's back key (Escape on a desktop) went down this frame.
    [[nodiscard]] static bool BackPressed();

    // The pointer in pixels from the bottom-left corner of the screen.
    [[nodiscard]] static Vector2 MousePosition();
    // 0 left, 1 right, 2 middle; other buttons read false.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
};

}  // namespace engine
