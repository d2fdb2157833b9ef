#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "online/AdCard.h"
#include "online/AdPresenter.h"

namespace vexmoor {

// Shows house ads as cards (AdCard) over everything else: each card promotes one of the game's
// own themes or skins, in turn, with its name, a line about it and its colour. The card is kept
// across scene loads until it is closed. Main thread; it works headless too (the card's button
// takes pointer events like any other).
class AdCardPresenter final : public AdPresenter {
public:
    static constexpr int SORTING_ORDER = 1000;  // above every canvas of the game

    struct Promotion {
        std::string title;
        engine::Color color;
    };

    // How long a rewarded card runs before it earns the reward.
    std::chrono::milliseconds rewardCountdown{5000};

    // Builds the card in the running engine's world; without a running engine there is nowhere to
    // show it, and the ad closes at once (no reward).
    void Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) override;

    // The card on screen, or nullptr.
    [[nodiscard]] AdCard* ShowingCard() const { return showing_.Get(); }

    // What the cards promote, in turn: the themes in catalogue order, then the skins that cost
    // coins, kind by kind; one general card when the catalogues are empty.
    [[nodiscard]] static std::vector<Promotion> Promotions();

private:
    std::size_t next_ = 0;  // the promotion of the next card
    engine::Ref<AdCard> showing_;
};

}  // namespace vexmoor
