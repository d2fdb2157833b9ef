#pragma once

#include "core/TimeScaleManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The HUD pause button: toggles between a paused game (time and sound stopped, pause menu shown)
// and a running one. Ignored once the run is lost or finished, so that it cannot undo the finish
// freeze or restart time under the game-over panel.
class PauseGame : public engine::Component {
public:
    void Start() override;

    // The button's handler.
    void PausePressed();

    engine::Ref<engine::GameObject> PausedMenu;      // designer-set: shown while paused
    engine::Ref<TimeScaleManager> timeScaleManager;  // the scene's, found on the first frame
};

}  // namespace vexmoor
