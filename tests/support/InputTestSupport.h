// A headless engine with its input system, and a per-frame snapshot of every reading, shared by
// the input tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Readable failures for touch comparisons.
inline void PrintTo(const Touch& touch, std::ostream* out) {
    *out << "{id " << touch.fingerId << " at (" << touch.position.x << ", " << touch.position.y << ") moved ("
         << touch.deltaPosition.x << ", " << touch.deltaPosition.y << ") " << TouchPhaseName(touch.phase) << "}";
}

}  // namespace engine

namespace input_test {

// Everything the input system reads in one frame.
struct Snapshot {
    std::vector<engine::Touch> touches;
    std::array<bool, engine::KEY_CODE_COUNT> held{};
    std::array<bool, engine::KEY_CODE_COUNT> down{};
    std::array<bool, engine::KEY_CODE_COUNT> up{};
    std::array<bool, engine::InputSystem::MOUSE_BUTTON_COUNT> buttons{};
    std::array<bool, engine::InputSystem::MOUSE_BUTTON_COUNT> buttonsDown{};
    std::array<bool, engine::InputSystem::MOUSE_BUTTON_COUNT> buttonsUp{};
    engine::Vector2 mouse;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

inline Snapshot Take(const engine::InputSystem& input) {
    Snapshot snapshot;
    for (int i = 0; i < input.TouchCount(); ++i) snapshot.touches.push_back(input.GetTouch(i));
    for (std::size_t k = 0; k < engine::KEY_CODE_COUNT; ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        snapshot.held[k] = input.GetKey(key);
        snapshot.down[k] = input.GetKeyDown(key);
        snapshot.up[k] = input.GetKeyUp(key);
    }
    for (int b = 0; b < engine::InputSystem::MOUSE_BUTTON_COUNT; ++b) {
        const auto at = static_cast<std::size_t>(b);
        snapshot.buttons[at] = input.GetMouseButton(b);
        snapshot.buttonsDown[at] = input.GetMouseButtonDown(b);
        snapshot.buttonsUp[at] = input.GetMouseButtonUp(b);
    }
    snapshot.mouse = input.MousePosition();
    return snapshot;
}

inline void PrintTo(const Snapshot& snapshot, std::ostream* out) {
    *out << "touches [";
    for (const engine::Touch& touch : snapshot.touches) engine::PrintTo(touch, out);
    *out << "] keys held/down/up:";
    for (std::size_t k = 0; k < engine::KEY_CODE_COUNT; ++k)
        if (snapshot.held[k] || snapshot.down[k] || snapshot.up[k])
            *out << " " << engine::KeyCodeName(static_cast<engine::KeyCode>(k)) << " " << snapshot.held[k]
                 << snapshot.down[k] << snapshot.up[k];
    *out << " buttons:";
    for (std::size_t b = 0; b < snapshot.buttons.size(); ++b)
        *out << " " << snapshot.buttons[b] << snapshot.buttonsDown[b] << snapshot.buttonsUp[b];
    *out << " mouse (" << snapshot.mouse.x << ", " << snapshot.mouse.y << ")";
}

// A fresh headless engine and its input system.
class InputFixture : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true}};
    engine::InputSystem& input = *engine::InputSystem::Current();
};

}  // namespace input_test
