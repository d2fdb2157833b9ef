#pragma once

#include "core/GameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The start button of the level-start overlay. The run starts once both the button was pressed
// and the camera intro has ended, in either order: a press during the intro is remembered and
// starts the run when the intro ends.
class StartGameButton : public engine::Component {
public:
    // The button's handler.
    void StartGame();
    // Response to the camera-animated event: the intro has ended.
    void CameraAnimated();
    // Clears both flags and raises GameStartedEvent.
    void StartNow();

    bool IsButtonPressed = false;   // pressed before the intro ended, waiting for it
    bool IsCameraAnimated = false;  // the intro has ended, waiting for the press

    engine::Ref<GameEvent> GameStartedEvent;  // designer-set
};

}  // namespace vexmoor
