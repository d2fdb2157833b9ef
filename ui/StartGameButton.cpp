#include "ui/StartGameButton.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(StartGameButton) {
    type.Field("GameStartedEvent", &StartGameButton::GameStartedEvent)
        .Method("StartGame", &StartGameButton::StartGame)
        .Method("CameraAnimated", &StartGameButton::CameraAnimated)
        .Method("StartNow", &StartGameButton::StartNow);
}

void StartGameButton::StartGame() {
    if (IsCameraAnimated) {
        StartNow();
    } else {
        IsButtonPressed = true;
    }
}

void StartGameButton::CameraAnimated() {
    IsCameraAnimated = true;
    if (IsButtonPressed) StartNow();
}

void StartGameButton::StartNow() {
    // Cleared first, so that the next spawn waits for a new press and a new intro.
    IsButtonPressed = false;
    IsCameraAnimated = false;
    GameStartedEvent->Raise();
}

}  // namespace vexmoor
