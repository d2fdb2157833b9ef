#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

class StatsData;

// The statistics screen: the death count, the total time played and the balance, a percentage
// that starts at 100 % and drops with every death, more for deaths at easy than at hard, and less
// the longer the player has played. Filled from the save record's statistics each time the screen
// is shown; it does not follow changes while it stays open.
class StatsManager : public engine::Component {
public:
    // On activation: fills the three texts (and logs the total time played, under "SAVE").
    void OnEnable() override;

    // "N Secs" below a minute, "N Mins" below an hour, "N.N HOURS" from an hour on, each rounded
    // to the decimals shown (59.6 s is "60 Secs", 3599 s "60 Mins", 3600 s "1.0 HOURS").
    [[nodiscard]] static std::string TimePlayedText(float totalSeconds);
    // "N/A" without play time, "100 %" without deaths, otherwise the balance cut (not rounded) to
    // two decimals and never below 0, as "96.00 %". Computed in 32-bit floats: each difficulty's
    // share of the deaths (its fraction of the play time times the deaths), weighted by its factor
    // and divided by the total time, is taken from 100 in the order easy, medium, hard.
    [[nodiscard]] std::string BalanceText(const StatsData& stats) const;

    // --- designer-set
    engine::Ref<engine::Text> TotalDeath;
    engine::Ref<engine::Text> TotalTimePlayed;
    engine::Ref<engine::Text> Balance;

    // Weights of a death at easy, medium and hard difficulty.
    float NoobFactor = 800.0f;
    float GoodFactor = 400.0f;
    float ProFactor = 100.0f;
};

}  // namespace vexmoor
