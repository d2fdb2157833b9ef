#pragma once

#include <functional>

namespace vexmoor {

enum class AdFormat { Rewarded, Interstitial };

// What puts a house ad in front of the player: a card on screen, or, headless, a viewer that
// watches for a while and closes it. The house ads service hands every shown ad to one.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    // Shows one ad; called on the main thread. The presenter calls `onClose` exactly once, when
    // the ad goes away, and, for a rewarded ad, `onReward` at most once and before `onClose`,
    // when the ad has played long enough to earn it (closing earlier earns nothing). `onReward`
    // is empty for interstitials. Both may be called on any thread.
    virtual void Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) = 0;
};

}  // namespace vexmoor
