#include "core/PauseGame.h"

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace vexmoor {

VEX_REGISTER(PauseGame) {
    type.Field("PausedMenu", &PauseGame::PausedMenu).Method("PausePressed", &PauseGame::PausePressed);
}

void PauseGame::Start() {
    timeScaleManager = engine::Engine::Current().GetWorld().FindObjectOfType<TimeScaleManager>();
}

void PauseGame::PausePressed() {
    // Without a manager in the scene this fails with the null-reference error, like every caller.
    const GameStatus status = engine::Ref<MyGameManager>(MyGameManager::GetInstance())->getGameStatus();
    if (status == GameStatus::GameLost || status == GameStatus::LevelFinished) return;
    if (timeScaleManager->isGamePaused()) {
        // Resuming sets the scale to 1, not to its value before the pause: pausing at 0.5 comes
        // back at 1.
        timeScaleManager->ResumeGame();
        PausedMenu->SetActive(false);
    } else {
        timeScaleManager->PauseGame();
        PausedMenu->SetActive(true);
    }
}

}  // namespace vexmoor
