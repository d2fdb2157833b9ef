#include "engine/input/Cursor.h"

#include "engine/input/InputSystem.h"

namespace engine {

// The wishes live in the engine's input system, so that each engine starts from the defaults.

void Cursor::SetVisible(bool visible) {
    if (InputSystem* input = InputSystem::Current()) input->SetCursorVisible(visible);
}

bool Cursor::Visible() {
    const InputSystem* input = InputSystem::Current();
    return input == nullptr || input->CursorVisible();
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputSystem* input = InputSystem::Current()) input->SetCursorLockState(mode);
}

CursorLockMode Cursor::LockState() {
    const InputSystem* input = InputSystem::Current();
    return input != nullptr ? input->CursorLockState() : CursorLockMode::None;
}

}  // namespace engine
