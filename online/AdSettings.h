#pragma once

#include <string>

#include "engine/assets/DataAsset.h"
#include "online/HouseAdService.h"

namespace vexmoor {

// The ad unit identifiers of the game, authored at assets/resources/Settings/Ads.json: the game's
// own units, and the ads service's test units used instead while testing. The defaults below are
// what a missing file gives.
class AdSettings final : public engine::DataAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/Ads";

    std::string rewardedUnitId = "vexmoor-rewarded-main";
    std::string interstitialUnitId = "vexmoor-interstitial-main";
    std::string rewardedTestUnitId = HouseAdService::TEST_REWARDED_UNIT;
    std::string interstitialTestUnitId = HouseAdService::TEST_INTERSTITIAL_UNIT;

    // The running engine's settings asset; the defaults when there is no engine or no file (a
    // broken file is reported by the asset database). Valid until the engine goes.
    [[nodiscard]] static const AdSettings& Get();
};

}  // namespace vexmoor
