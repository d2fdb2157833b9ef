// Render settings per scene: a scene names its own beside its objects; one that names none, or
// names one that cannot be used, draws with the shared Settings/Render (or the defaults).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/debug/Log.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"
#include "src/debug/LogCapture.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::RenderSettings;

class SceneRenderSettingsTest : public render_test::ScratchAssetsTest {
protected:
    void SetUp() override {
        ScratchAssetsTest::SetUp();
        engine::Log::ForgetOnceKeys();  // the once-keys are per process; every case starts over
        WriteResource("Settings/Render",
                      R"({"type": "RenderSettings", "fields": {"fogColor": [1, 1, 1, 1], "fogDensity": 0.001}})");
        WriteResource("Settings/Dusk", R"({"type": "RenderSettings", "fields": {"ambientColor": [0.3, 0.2, 0.4, 1],
            "fogColor": [0.8, 0.5, 0.4, 1], "fogDensity": 0.02}})");
    }

    // Writes scene files (name -> what goes beside "objects") and their build list, then loads
    // the build list.
    void WriteScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
        std::filesystem::create_directories(root_ / "scenes");
        std::string list = "[";
        for (const auto& [name, extra] : scenes) {
            list += (list.size() > 1 ? ", \"" : "\"") + name + "\"";
            std::ofstream(root_ / "scenes" / (name + ".json"))
                << "{" << extra << (extra.empty() ? "" : ", ") << R"("objects": [{"name": "Thing"}]})";
        }
        std::ofstream(root_ / "scenes" / "BuildList.json") << list << "]";
        engine_->Scenes().LoadBuildList();
    }
    bool Load(const std::string& name) { return engine_->Scenes().LoadSceneNow(engine_->Scenes().BuildIndexOf(name)); }
};

TEST_F(SceneRenderSettingsTest, ASceneDrawsWithTheSettingsItNamesAndOneThatNamesNoneWithTheSharedOnes) {
    WriteScenes({{"Dusk", R"("renderSettings": {"$asset": "Settings/Dusk"})"}, {"Plain", ""}});
    engine::LogCapture log;

    ASSERT_TRUE(Load("Dusk"));
    EXPECT_EQ(engine_->Scenes().ActiveRenderSettings(), "Settings/Dusk");
    const RenderSettings& dusk = RenderSettings::Current();
    EXPECT_EQ(dusk.ambientColor, (Color{0.3f, 0.2f, 0.4f, 1}));
    EXPECT_EQ(dusk.fogColor, (Color{0.8f, 0.5f, 0.4f, 1}));
    EXPECT_EQ(dusk.fogDensity, 0.02f);

    // The next scene names none: back to the shared settings, not the last scene's.
    ASSERT_TRUE(Load("Plain"));
    EXPECT_EQ(engine_->Scenes().ActiveRenderSettings(), "");
    const RenderSettings& shared = RenderSettings::Current();
    EXPECT_EQ(shared.fogColor, Color::White());
    EXPECT_EQ(shared.fogDensity, 0.001f);
    EXPECT_EQ(shared.ambientColor, RenderSettings{}.ambientColor);  // not named in the shared file

    ASSERT_TRUE(Load("Dusk"));
    EXPECT_EQ(&RenderSettings::Current(), &dusk) << "one asset, loaded once";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

struct UnusableCase {
    std::string name;
    std::string renderSettings;  // the scene's "renderSettings" entry
    LogLevel level;              // of the one line that says so
    std::string says;            // a fragment of it
};

class UnusableSettingsTest : public SceneRenderSettingsTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableSettingsTest, IsReportedOnceAndTheSceneDrawsWithTheSharedSettings) {
    const UnusableCase& c = GetParam();
    WriteResource("Settings/Template", R"({"object": {"name": "NotSettings"}})");
    WriteResource("Settings/Other", R"({"type": "Material", "fields": {}})");
    WriteScenes({{"Broken", "\"renderSettings\": " + c.renderSettings}});
    engine::LogCapture log;

    ASSERT_TRUE(Load("Broken"));
    for (int frame = 0; frame < 3; ++frame) {
        const RenderSettings& used = RenderSettings::Current();
        EXPECT_EQ(used.fogColor, Color::White()) << "the shared settings";
        EXPECT_EQ(used.fogDensity, 0.001f);
    }
    const std::vector<engine::LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "nothing logged" : lines.back().text);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableSettingsTest,
    ::testing::Values(UnusableCase{"Missing", R"({"$asset": "Settings/Nope"})", LogLevel::Error,
                                   "Broken.json: /renderSettings: unknown asset \"Settings/Nope\""},
                      UnusableCase{"ATemplate", R"({"$asset": "Settings/Template"})", LogLevel::Error,
                                   "/renderSettings: \"Settings/Template\" is a template, not a data asset"},
                      UnusableCase{
                          "AnotherType", R"({"$asset": "Settings/Other"})", LogLevel::Warning,
                          "RENDER: scene Broken: Settings/Other is not a RenderSettings asset; using Settings/Render"},
                      UnusableCase{"NotAReference", R"("Settings/Dusk")", LogLevel::Error,
                                   "/renderSettings: expected an asset reference"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

TEST_F(SceneRenderSettingsTest, WithoutSharedSettingsAMissingOneLeavesTheDefaults) {
    std::filesystem::remove(root_ / "resources" / "Settings" / "Render.json");
    WriteScenes({{"Lost", R"("renderSettings": {"$asset": "Settings/Gone"})"}});
    engine::LogCapture log;
    ASSERT_TRUE(Load("Lost"));
    const RenderSettings& used = RenderSettings::Current();
    EXPECT_EQ(used.fogDensity, RenderSettings{}.fogDensity);
    EXPECT_EQ(used.fogColor, RenderSettings{}.fogColor);
    EXPECT_EQ(used.ambientColor, RenderSettings{}.ambientColor);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown asset \"Settings/Gone\""), 1u);
}

}  // namespace
