#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "ui/ShopCoinsAnimation.h"

namespace vexmoor {

// The shop's free daily coins: 250, 200, 150 or 50 by the day of the month, claimed once a day.
// The claim day is kept in the save record's `date` as the two-digit day of the month, and only
// the day is compared: a claim on 5 March hides the offer on 5 April too.
class FreeCoinsDaily : public engine::Component {
public:
    static constexpr float SHRINK_SECONDS = 0.3f;  // game time for the claimed offer to shrink away

    engine::Ref<engine::Text> coinsToday;          // designer-set: shows today's amount
    std::string TodayDate;                         // set on creation: today's day of the month, "01".."31"
    engine::Ref<ShopCoinsAnimation> shopCoinAnim;  // designer-set: the shop's coin fly-in

    // Shows today's amount, and removes the offer when today's coins are claimed already.
    void Awake() override;

    // Today's amount, by the device's local day of the month d: 250 when 5 divides d, else 200 when
    // 4 does, else 150 when 3 does, else 50.
    [[nodiscard]] int GetDailyReward() const;
    // The amount for day of month `day` (1..31), by the rule above.
    [[nodiscard]] static int RewardForDay(int day);

    // Claims today's coins (bound to the offer's button): the claim day and the coins are saved,
    // the fly-in plays, and the offer shrinks to nothing and is removed SHRINK_SECONDS later. A
    // second press while it shrinks claims nothing more.
    void OnButtonPressed();
    // Removes the offer's object.
    void destroy();
};

}  // namespace vexmoor
