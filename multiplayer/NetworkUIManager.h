#pragma once

#include "core/GameEvent.h"
#include "engine/scene/Ref.h"
#include "ui/UIManager.h"

namespace vexmoor {

// The arena's in-level HUD: the level HUD whose restart also skips the camera's fly-by, since in a
// match the others are already racing.
class NetworkUIManager : public UIManager {
public:
    void RestartLevelButton() override;

    // --- designer-set
    engine::Ref<GameEvent> SkipIntro;
};

}  // namespace vexmoor
