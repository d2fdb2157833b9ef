#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// A house ad on screen: a full-screen card with a close button and, for a rewarded ad, a
// countdown to the reward. It runs on real time, since the game is usually paused behind it.
// The presenter builds it (AdCardPresenter) and wires the two reports.
class AdCard : public engine::Component {
public:
    // Reports, called on the main thread: onReward once when the countdown runs out (rewarded ads
    // only; empty otherwise), onClose once when the card goes away.
    std::function<void()> onReward;
    std::function<void()> onClose;
    float rewardCountdown = 0.0f;             // seconds of real time left before the reward; counts down once shown
    engine::Ref<engine::Text> countdownText;  // none for an interstitial
    engine::Ref<engine::Button> closeButton;

    void Start() override;
    void Update() override;
    // Reports the closing if nothing else has, so that an ad torn down with the scene still ends.
    void OnDestroy() override;

    // The close button's handler: ends the ad (closing before the countdown has run out earns
    // nothing) and removes the card.
    void Close();

    [[nodiscard]] bool RewardEarned() const { return rewardEarned_; }
    [[nodiscard]] bool Closed() const { return closed_; }

private:
    void ShowCountdown();

    bool rewardEarned_ = false;
    bool closed_ = false;
};

}  // namespace vexmoor
