#include "player/TutorialHandler.h"

#include <string_view>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"
#include "progress/PrefSave.h"

namespace vexmoor {

namespace {

constexpr std::string_view COINS_UI_TAG = "CoinsUI";
constexpr std::string_view ICONS_TAG = "IconsTag";
constexpr std::string_view TAP_TO_SKIP_TAG = "TapToSkip";
constexpr int TUTORIAL_NOT_SEEN = -1;
constexpr int TUTORIAL_SEEN = 1;

bool TutorialSeen() {
    // With -1 as the fallback, a missing entry reads as not seen and any stored value other than
    // -1 counts as seen.
    return PrefSave::GetInt(Helpers::FIRST_TIME_TUTORIAL, TUTORIAL_NOT_SEEN) != TUTORIAL_NOT_SEEN;
}

// The physics step follows the scale, so that a slowed world still simulates smoothly.
void SetScaleWithStep(float scale) {
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(scale * TutorialHandler::NORMAL_FIXED_STEP);
}

}  // namespace

VEX_REGISTER(TutorialHandler) {
    type.Field("FirstView", &TutorialHandler::FirstView)
        .Field("SecondView", &TutorialHandler::SecondView)
        .Field("ImportantPanel", &TutorialHandler::ImportantPanel)
        .Field("RunningPanel", &TutorialHandler::RunningPanel)
        .Field("HelpIcon", &TutorialHandler::HelpIcon)
        .Field("GameRunningEvent", &TutorialHandler::GameRunningEvent)
        .Method("PauseGame", &TutorialHandler::PauseGame)
        .Method("ResumeGameFirstTime", &TutorialHandler::ResumeGameFirstTime)
        .Method("ResumeGameSecondTime", &TutorialHandler::ResumeGameSecondTime)
        .Method("ResumeThirdTime", &TutorialHandler::ResumeThirdTime)
        .Method("TutorialPauseAfterDelay", &TutorialHandler::TutorialPauseAfterDelay)
        .Method("TutorialPauseGame", &TutorialHandler::TutorialPauseGame)
        .Method("TutorialContinueGame", &TutorialHandler::TutorialContinueGame)
        .Method("AddRunningPanel", &TutorialHandler::AddRunningPanel)
        .Method("HelpPressed", &TutorialHandler::HelpPressed)
        .Method("GetTapToSkip", &TutorialHandler::GetTapToSkip);
}

void TutorialHandler::Start() {
    if (TutorialSeen()) {
        // A returning player starts the level like any other.
        FirstView->SetActive(false);
        // Nothing is looked up or scheduled on this path; ResumeGameFirstTime and ResumeThirdTime
        // rely on the references found below.
        return;
    }
    coinUI = engine::GameObject::FindWithTag(COINS_UI_TAG);
    IconsUI = engine::GameObject::FindWithTag(ICONS_TAG);
    coinUI->SetActive(false);
    IconsUI->SetActive(false);
    FirstView->SetActive(false);
    // The HUD creates its tap-to-skip prompt on its own schedule; it must not show over the views.
    InvokeRepeating("GetTapToSkip", TAP_TO_SKIP_POLL_SECONDS, TAP_TO_SKIP_POLL_SECONDS);
    Invoke("PauseGame", FIRST_PAUSE_DELAY);
}

void TutorialHandler::GetTapToSkip() {
    engine::GameObject* tapToSkip = engine::GameObject::FindWithTag(TAP_TO_SKIP_TAG);
    // The prompt does not exist yet, so the repeating call stays scheduled and tries again.
    if (tapToSkip == nullptr) return;
    // Kept so that ResumeGameFirstTime can show the prompt again.
    TapToSkipTag = tapToSkip;
    tapToSkip->SetActive(false);
    CancelInvoke("GetTapToSkip");
}

void TutorialHandler::PauseGame() {
    FirstView->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
}

// Swaps the views without touching the time scale, so the pause made by PauseGame holds until a
// later step sets it to 1. GetTapToSkip must have found the prompt before this runs.
void TutorialHandler::ResumeGameFirstTime() {
    FirstView->SetActive(false);
    SecondView->SetActive(true);
    coinUI->SetActive(true);
    IconsUI->SetActive(true);
    LevelStartingTag = engine::GameObject::FindWithTag(Helpers::LEVEL_STARTING_TAG);
    TapToSkipTag->SetActive(true);
    LevelStartingTag->SetActive(false);
}

void TutorialHandler::ResumeGameSecondTime() {
    FirstView->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
    SecondView->SetActive(false);
}

void TutorialHandler::ResumeThirdTime() {
    SecondView->SetActive(false);
    coinUI->SetActive(true);
    IconsUI->SetActive(true);
    engine::Time::SetTimeScale(1.0f);
}

// The seen flag is not checked here but in TutorialPauseGame once the delay is over, so for a
// returning player the scheduled call does nothing.
void TutorialHandler::TutorialPauseAfterDelay() {
    Invoke("TutorialPauseGame", TUTORIAL_PAUSE_DELAY);
}

void TutorialHandler::TutorialPauseGame() {
    if (TutorialSeen()) return;
    ImportantPanel->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    // Marked as seen when the panel opens, not when it is closed, so a second call stops at the
    // check above.
    PrefSave::SetInt(Helpers::FIRST_TIME_TUTORIAL, TUTORIAL_SEEN);
}

void TutorialHandler::TutorialContinueGame() {
    ImportantPanel->SetActive(false);
    RunningPanel->SetActive(true);
    // The slow scale has to be in place before the coroutine makes its first check, because
    // finding 1.0 there ends the easing.
    SetScaleWithStep(SLOW_START_SCALE);
    StartCoroutine(resetTime());
    GameRunningEvent->Raise();
}

engine::Coroutine TutorialHandler::resetTime() {
    for (;;) {
        co_await engine::WaitForSeconds(EASE_STEP_SECONDS);
        // Back at normal speed, by this sequence or by something else meanwhile (the help panel
        // closing): nothing left to ease.
        if (engine::Time::TimeScale() == 1.0f) co_return;
        float scale = engine::Time::TimeScale() + EASE_STEP;
        // Assigning exactly 1.0 is what lets the equality test above end the loop on its next
        // pass; float additions alone could step past it.
        if (scale > EASE_SNAP_ABOVE) scale = 1.0f;
        SetScaleWithStep(scale);
    }
}

void TutorialHandler::AddRunningPanel() {
    RunningPanel->SetActive(true);
    HelpIcon->SetActive(true);
}

void TutorialHandler::HelpPressed() {
    // The panel's own active state is the toggle, so a press also closes a panel opened by
    // TutorialPauseGame.
    if (ImportantPanel->ActiveSelf()) {
        ImportantPanel->SetActive(false);
        RunningPanel->SetActive(true);
        engine::Time::SetTimeScale(1.0f);
    } else {
        ImportantPanel->SetActive(true);
        RunningPanel->SetActive(false);
        engine::Time::SetTimeScale(0.0f);
    }
}

}  // namespace vexmoor
