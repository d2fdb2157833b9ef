/*
 * Answers input queries by passing them to the current InputSystem, which is looked up again on
 * each call so that no pointer outlives its engine. With no current system the answers are
 * neutral: false, 0, a default Touch or the zero vector. Axes are worked out here from held keys.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/debug/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Two keys serve each direction and opposite directions cancel: D alone gives 1 - 0 = 1, D with
// RightArrow is still 1, and D with LeftArrow gives 1 - 1 = 0.
float Axis(const InputSystem& input, KeyCode positive, KeyCode positiveLetter, KeyCode negative,
           KeyCode negativeLetter) {
    const bool plus = input.GetKey(positive) || input.GetKey(positiveLetter);
    const bool minus = input.GetKey(negative) || input.GetKey(negativeLetter);
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

}  // namespace

int Input::TouchCount() {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr ? input->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr ? input->GetTouch(index) : Touch{};
}

bool Input::GetButton(std::string_view name) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetButton(name);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetKeyUp(key);
}

float Input::GetAxis(std::string_view axisName) {
    const bool horizontal = axisName == HORIZONTAL;
    // Tested before the system is looked up, so a misspelt name is reported even when no system is
    // current.
    if (!horizontal && axisName != VERTICAL) {
        const std::string name(axisName);
        // The name is part of the key, so each wrong name warns once instead of on every frame
        // that polls it.
        Log::WarningOnce("INPUT axis " + name, "INPUT",
                         "unknown axis '" + name + "' (the axes are \"Horizontal\" and \"Vertical\"); it reads 0");
        return 0.0f;
    }
    const InputSystem* input = InputSystem::Current();
    if (input == nullptr) return 0.0f;
    return horizontal ? Axis(*input, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A)
                      : Axis(*input, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
}

bool Input::BackPressed() {
    // True just for the press, not while Escape is held; GetKeyDown covers the case of no system.
    return GetKeyDown(KeyCode::Escape);
}

Vector2 Input::MousePosition() {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr ? input->MousePosition() : Vector2::Zero();
}

bool Input::GetMouseButton(int button) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr && input->GetMouseButtonUp(button);
}

}  // namespace engine
