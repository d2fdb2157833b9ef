#pragma once

#include "core/GameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// The tutorial level's guide. On the player's very first visit it hides parts of the HUD, freezes
// the game on one instruction view after another and finally on the main instruction panel, from
// which the run starts in slow motion that eases back to normal speed. The help button brings the
// instruction panel back during the run, freezing the game while it is up. Whether the first-visit
// pause has been shown is remembered in the preference "FirstTimeTutorial" (-1 or absent: not yet).
//
// The tutorial scene's buttons and triggers call the operations; they only show and hide the
// authored panels and set the engine's time scale.
class TutorialHandler : public engine::Component {
public:
    static constexpr float SLOW_START_SCALE = 0.6f;
    static constexpr float NORMAL_FIXED_STEP = 0.02f;  // physics step at time scale 1, seconds
    static constexpr float EASE_STEP_SECONDS = 0.1f;   // game time between two ease-back steps
    static constexpr float EASE_STEP = 0.01f;          // time scale added per step
    static constexpr float EASE_SNAP_ABOVE = 0.95f;    // a scale above this snaps to 1
    static constexpr float TAP_TO_SKIP_POLL_SECONDS = 0.02f;
    static constexpr float FIRST_PAUSE_DELAY = 0.4f;
    static constexpr float TUTORIAL_PAUSE_DELAY = 0.2f;

    void Start() override;

    // --- operations of the panels' buttons and the scene's triggers
    void PauseGame();             // first view up, time stopped
    void ResumeGameFirstTime();   // second view with the HUD and tap-to-skip back; time stays stopped
    void ResumeGameSecondTime();  // both views away, normal speed
    void ResumeThirdTime();       // second view away, HUD back, normal speed
    void TutorialPauseAfterDelay();
    // The instruction panel, time stopped, only on the first visit (and it marks the visit).
    void TutorialPauseGame();
    // Starts the run from the instruction panel: slow motion easing back to normal, start event.
    void TutorialContinueGame();
    void AddRunningPanel();
    // Toggles the instruction panel, stopping time while it is up and resuming at normal speed.
    void HelpPressed();
    // Scheduled poll: takes the HUD's tap-to-skip object away as soon as it exists.
    void GetTapToSkip();

    // --- designer-set
    engine::Ref<engine::GameObject> FirstView;
    engine::Ref<engine::GameObject> SecondView;
    engine::Ref<engine::GameObject> ImportantPanel;  // the main instruction panel
    engine::Ref<engine::GameObject> RunningPanel;    // the hint panel during the run
    engine::Ref<engine::GameObject> HelpIcon;
    engine::Ref<GameEvent> GameRunningEvent;  // the start event

    // --- found by code
    engine::Ref<engine::GameObject> coinUI;            // tagged "CoinsUI"; first visit only
    engine::Ref<engine::GameObject> IconsUI;           // tagged "IconsTag"; first visit only
    engine::Ref<engine::GameObject> TapToSkipTag;      // tagged "TapToSkip"; none until the poll finds it
    engine::Ref<engine::GameObject> LevelStartingTag;  // the level-start panel, from ResumeGameFirstTime on

private:
    // Raises the time scale step by step back to 1, keeping the physics step proportional.
    engine::Coroutine resetTime();
};

}  // namespace vexmoor
