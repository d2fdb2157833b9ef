#include "online/AdSettings.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "online/HouseAdService.h"
#include "src/debug/LogCapture.h"

namespace vexmoor {
namespace {

TEST(AdSettingsTest, TheGameReadsItsUnitsFromTheSettingsAsset) {
    engine::Engine engine(engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    const AdSettings& settings = AdSettings::Get();
    EXPECT_EQ(settings.ResourcePath(), AdSettings::RESOURCE_PATH);
    EXPECT_EQ(settings.rewardedUnitId, "vexmoor-rewarded-main");
    EXPECT_EQ(settings.interstitialUnitId, "vexmoor-interstitial-main");
    // The test units are the service's own, so that testing builds always get an ad.
    EXPECT_EQ(settings.rewardedTestUnitId, HouseAdService::TEST_REWARDED_UNIT);
    EXPECT_EQ(settings.interstitialTestUnitId, HouseAdService::TEST_INTERSTITIAL_UNIT);
}

TEST(AdSettingsTest, WithoutTheAssetTheDefaultsServeQuietly) {
    // One capture covers both passes, so the checks after the loop speak for both.
    engine::LogCapture log;
    for (const bool withEngine : {false, true}) {
        SCOPED_TRACE(withEngine ? "assets without the file" : "no engine");
        // Empty in the first pass, so Get runs with no engine at all. In the second pass the
        // engine lives until the end of the loop body.
        std::optional<engine::Engine> engine;
        if (withEngine)
            engine.emplace(
                engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_TEST_DATA_DIR "/assets/loader"});
        const AdSettings& settings = AdSettings::Get();
        EXPECT_EQ(settings.ResourcePath(), "");
        EXPECT_EQ(settings.rewardedUnitId, AdSettings().rewardedUnitId);
        EXPECT_EQ(settings.interstitialTestUnitId, HouseAdService::TEST_INTERSTITIAL_UNIT);
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace vexmoor
