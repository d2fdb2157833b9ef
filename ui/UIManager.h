#pragma once

#include "core/MyGameManager.h"
#include "core/TimeScaleManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "ui/GameOverUIManager.h"

namespace vexmoor {

class ThemeProgessData;

// The interface layer of a level scene. It answers the run's events (the player spawned, the run
// started, the level was finished) by showing and hiding the level-start overlay and by spawning
// the level-complete panel, and it carries the handlers of the buttons that leave, restart or skip
// a run. It changes the run only through the run manager.
//
// One per level scene; its own transform is the parent of the spawned level-complete panel. The
// multiplayer HUD derives from it and extends the restart.
class UIManager : public engine::Component {
public:
    void Awake() override;

    // --- event responses
    // The player has spawned (first spawn, restart, continue, next level).
    void OnGameSpawning();
    // The run has started.
    void OnGameStarted();
    // The level is finished: the level-complete panel comes up under the HUD.
    void FinishLevelNowUI();

    // --- button handlers
    void NextLevelButton();
    // Restarts the level from its beginning with three free continues again.
    virtual void RestartLevelButton();
    void MainMenuButton();
    void ExitGameButton();
    void TakeScreenShot();
    // The skip button: goes on to the next level when it is open, otherwise offers to buy it.
    void SkipLevelInRightPanelClicked();
    // The confirm button of the offer: buys the next level for BUY_NEXT_LEVEL_COST coins.
    void SkipLevelNow();

    // --- designer-set
    engine::Ref<GameOverUIManager> gameOverUIManager;
    engine::Ref<engine::GameObject> NextLevelUI;         // template of the level-complete panel
    engine::Ref<engine::GameObject> LevelStarting;       // the level-start overlay
    engine::Ref<engine::GameObject> LevelNumberAtStart;  // the level-name banner, inside the overlay
    engine::Ref<engine::GameObject> DifficultyUI;        // the difficulty chooser, inside the overlay
    engine::Ref<engine::GameObject> SkipPanel;           // the offer to buy the next level

    // --- set by code
    engine::Ref<engine::GameObject> NextLevelUIClone;  // the level-complete panel shown; none until a finish
    engine::Ref<MyGameManager> myGameManager;          // found on creation
    engine::Ref<TimeScaleManager> timeScaleManager;    // found on creation

private:
    // The progress record of the theme being played, made when the theme has none yet.
    static ThemeProgessData& ActiveThemeProgress();
    void HideGameOverPanel();
};

}  // namespace vexmoor
