#pragma once

#include "core/IntVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "online/AdmobScript.h"

namespace vexmoor {

// The payout part of the level-complete panel: pays the panel's coin total into the balance the
// first time it is shown, and offers one rewarded ad that pays the same total again. Without a
// rewarded ad to offer, the offer and the countdown over the next-level button go away at once.
class BottomPanel : public engine::Component {
public:
    // The payout, once per panel, then the ad offer check.
    void Start() override;

    // Button handler of WatchAd: shows the rewarded ad and takes the offer away (one per panel).
    // Without an ad service there is nothing to show, and the offer goes away all the same.
    void WatchAdForCoins();
    // Response to the ad service's reward event, from a listener inside the panel, so that only a
    // reward granted while this panel is shown pays.
    void RewardedWatchedForCoins();

    // --- designer-set
    engine::Ref<engine::GameObject> WatchAd;  // the rewarded-ad offer button
    engine::Ref<engine::GameObject> Counter;  // the countdown over the next-level button
    engine::Ref<IntVariable> _TotalCoins;

    // --- first frame: the ad service's instance; none when the scene has no ad service
    engine::Ref<AdmobScript> Admob;

private:
    void PayTotal();
};

}  // namespace vexmoor
