#include "ui/GameOverUIManager.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/platform/Network.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/GameData.h"
#include "ui/ToastScript.h"

namespace vexmoor {

namespace {

constexpr const char* NO_CONNECTION_TOAST = "Check your internet connection.";
constexpr const char* NOT_ENOUGH_COINS_TOAST = "Not Enough Coins!";
constexpr int TOAST_SECONDS = 1;

void ShowToast(const char* message) {
    ToastScript* toast = ToastScript::GetInstance();
    if (toast == nullptr) engine::ThrowNullReference("ToastScript.GetInstance()");
    toast->showToast(message, TOAST_SECONDS);
}

}  // namespace

VEX_REGISTER(GameOverUIManager) {
    type.Field("CheckpointRestart", &GameOverUIManager::CheckpointRestart)
        .Field("RestartOnly", &GameOverUIManager::RestartOnly)
        .Field("ContinueText", &GameOverUIManager::ContinueText)
        .Field("CoinsContinue", &GameOverUIManager::CoinsContinue)
        .Method("ContinueButtonPressed", &GameOverUIManager::ContinueButtonPressed)
        .Method("ContinueUseCoins", &GameOverUIManager::ContinueUseCoins)
        .Method("RewardedAdWatched", &GameOverUIManager::RewardedAdWatched)
        .Method("ResetLevelValues", &GameOverUIManager::ResetLevelValues)
        .Method("SetUIContinue", &GameOverUIManager::SetUIContinue)
        .Method("SetUIRestartOnly", &GameOverUIManager::SetUIRestartOnly)
        .Method("SetContinueButtonText", &GameOverUIManager::SetContinueButtonText)
        .Method("ContinueGameNow", &GameOverUIManager::ContinueGameNow);
}

// OnEnable dereferences myGameManager without a check, so both references have to be in place
// before the panel is first enabled.
void GameOverUIManager::Awake() {
    Admob = AdmobScript::Instance;
    myGameManager = MyGameManager::GetInstance();
}

void GameOverUIManager::OnEnable() {
    if (!myGameManager->AnyCheckpointPassed()) {
        SetUIRestartOnly();
        return;
    }
    // Out of free continues with no ad to be had on a working network: rather than a button that
    // cannot work, the free continues come back.
    if (ContinueCount == 0 && IsNetworkUp() && !IsAdLoaded()) ContinueCount = FREE_CONTINUES;
    // Comes after the refill, so the label shows "Continue(3)" rather than the ad text when the
    // count was just restored.
    SetUIContinue();
}

void GameOverUIManager::Start() {
    ContinueCount = FREE_CONTINUES;
}

// --- buttons ---------------------------------------------------------------------------------

void GameOverUIManager::ContinueButtonPressed() {
    if (ContinueCount > 0) {
        ContinueGameNow();
        --ContinueCount;
        return;
    }
    if (!IsNetworkUp()) {
        ShowToast(NO_CONNECTION_TOAST);
        return;
    }
    if (IsAdLoaded()) {
        // The panel stays up; the reward event brings RewardedAdWatched.
        Admob->ShowRewardedAd();
        return;
    }
    ContinueCount = FREE_CONTINUES;
    ContinueGameNow();
}

void GameOverUIManager::ContinueUseCoins() {
    // While a free continue is left the coins are not asked for (the button is not shown then).
    if (ContinueCount > 0) return;
    GameData& record = GameData::GetInstance();
    if (record._Coins() < Helpers::CONTINUE_COST) {
        ShowToast(NOT_ENOUGH_COINS_TOAST);
        return;
    }
    record.ContinueLevel(Helpers::CONTINUE_COST);  // deducts and saves
    ContinueGameNow();
}

void GameOverUIManager::RewardedAdWatched() {
    ContinueCount = FREE_CONTINUES;
    ContinueGameNow();
}

// --- layout ----------------------------------------------------------------------------------

void GameOverUIManager::ResetLevelValues() {
    ContinueCount = FREE_CONTINUES;
}

void GameOverUIManager::SetUIContinue() {
    RestartOnly->SetActive(false);
    CheckpointRestart->SetActive(true);
    SetContinueButtonText();
    if (engine::GameObject* coins = CoinsContinue.Get()) coins->SetActive(ContinueCount == 0);
}

void GameOverUIManager::SetUIRestartOnly() {
    RestartOnly->SetActive(true);
    CheckpointRestart->SetActive(false);
}

void GameOverUIManager::SetContinueButtonText() {
    // Each count has its own fixed label; a value outside 0 to 3 keeps the previous text, so
    // raising FREE_CONTINUES needs new cases here.
    switch (ContinueCount) {
        case 3:
            ContinueText->SetText("Continue(3)");
            break;
        case 2:
            ContinueText->SetText("Continue(2)");
            break;
        case 1:
            ContinueText->SetText("Continue(1)");
            break;
        case 0:
            ContinueText->SetText("Continue\nWatch Ad");
            break;
        default:
            break;
    }
}

void GameOverUIManager::ContinueGameNow() {
    myGameManager->SetGameStatus(GameStatus::GameSpawning, true);
    Owner().SetActive(false);
}

// --- the ad component, or its stand-in ---------------------------------------------------------

bool GameOverUIManager::IsNetworkUp() const {
    if (const AdmobScript* ads = Admob.Get()) return ads->IsInternetConnectionUp();
    return engine::Network::IsReachable();
}

bool GameOverUIManager::IsAdLoaded() const {
    const AdmobScript* ads = Admob.Get();
    return ads != nullptr && ads->IsRewardedAdAvailable();
}

}  // namespace vexmoor
