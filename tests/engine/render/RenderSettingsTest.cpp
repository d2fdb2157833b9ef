// Render settings: read from their asset when there is one, the defaults otherwise.
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "src/debug/LogCapture.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Color;

using RenderSettingsTest = render_test::ScratchAssetsTest;

TEST_F(RenderSettingsTest, RenderSettingsComeFromTheirAssetOrAreTheDefaults) {
    engine::LogCapture log;
    const engine::RenderSettings& defaults = engine::RenderSettings::Current();
    EXPECT_EQ(defaults.fogDensity, 0.0f);
    EXPECT_EQ(defaults.ambientColor, engine::RenderSettings{}.ambientColor);
    EXPECT_TRUE(log.Lines().empty());  // no file is no fault

    WriteResource("Settings/Render", R"({"type": "RenderSettings", "fields": {"ambientColor": [0.1, 0.2, 0.3, 1],
        "fogColor": [1, 1, 1, 1], "fogDensity": 0.02}})");
    const engine::RenderSettings& loaded = engine::RenderSettings::Current();
    EXPECT_EQ(loaded.ambientColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(loaded.fogColor, Color::White());
    EXPECT_EQ(loaded.fogDensity, 0.02f);
    EXPECT_EQ(&engine::RenderSettings::Current(), &loaded);
}

}  // namespace
