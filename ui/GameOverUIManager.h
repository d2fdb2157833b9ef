#pragma once

#include "core/MyGameManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "online/AdmobScript.h"

namespace vexmoor {

// The game-over panel: shown when a run is lost, it offers a continue from the last checkpoint
// when one was passed, otherwise only a restart. Each level gives three free continues; after
// those a continue costs a rewarded ad or Helpers::CONTINUE_COST coins, unless no ad can be had
// on a working network, in which case the free continues are given again rather than leaving the
// player stuck.
//
// The panel's object is inactive until the run is lost; the count lives as long as the component,
// that is for the whole scene.
class GameOverUIManager : public engine::Component {
public:
    static constexpr int FREE_CONTINUES = 3;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // --- button handlers
    void ContinueButtonPressed();
    // Pays a continue with Helpers::CONTINUE_COST coins once no free continue is left; with too
    // few coins it says so and the panel stays.
    void ContinueUseCoins();
    // Response to the ad component's reward event (heard only while the panel is shown).
    void RewardedAdWatched();

    // Three free continues again (a new level, a restart).
    void ResetLevelValues();
    void SetUIContinue();
    void SetUIRestartOnly();
    void SetContinueButtonText();
    // Respawns the player at the last checkpoint and hides the panel.
    void ContinueGameNow();

    // --- designer-set
    engine::Ref<engine::GameObject> CheckpointRestart;  // layout with the continue button
    engine::Ref<engine::GameObject> RestartOnly;        // layout with only a restart
    engine::Ref<engine::Text> ContinueText;             // label of the continue button
    engine::Ref<engine::GameObject> CoinsContinue;      // the pay-with-coins button, shown once the free ones are used

    // --- set by code
    int ContinueCount = FREE_CONTINUES;  // free continues left
    // The ad component, found on creation; none in a scene played without one (see IsAdLoaded).
    engine::Ref<AdmobScript> Admob;
    engine::Ref<MyGameManager> myGameManager;  // found on creation

private:
    // Without an ad component the network is asked directly and no ad counts as loaded, so a
    // paid continue falls back to free continues on a working network.
    [[nodiscard]] bool IsNetworkUp() const;
    [[nodiscard]] bool IsAdLoaded() const;
};

}  // namespace vexmoor
