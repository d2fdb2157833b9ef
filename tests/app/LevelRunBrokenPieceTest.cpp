// A level file with one broken piece loads with one error line naming the file and the JSON
// location of the fault, and the rest of the level plays: the autopilot rides it to the finish.
// Each case copies the game's assets into a scratch folder and breaks one thing in the second
// Beach level (Sandbar).
#include "app/IsolatedRuns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "engine/debug/Log.h"
#include "src/debug/LogCapture.h"
#include "support/LogTestSupport.h"
#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* LEVEL_FILE = "Levels/Beach/Beach2.json";

struct BrokenPiece {
    const char* name;
    const char* object;                         // the level's child that is broken, by name
    std::function<void(Json& object)> breakIt;  // changes its entry
    const char* pointer;                        // the JSON location the error names, below the entry
    const char* message;                        // and what it says there
};

void PrintTo(const BrokenPiece& c, std::ostream* out) {
    *out << c.name;
}

const BrokenPiece BROKEN[] = {
    {"MissingTemplate", "Magnet1", [](Json& o) { o["template"] = "Templates/Pieces/Challenges/Magnett"; }, "/template",
     "unknown template \"Templates/Pieces/Challenges/Magnett\""},
    {"UnknownComponentType", "Coin1", [](Json& o) { o["components"][2]["type"] = "CoinBehavior"; },
     "/components/2/type", "unknown component type \"CoinBehavior\""},
    {"DataAssetAsComponent", "Coin1", [](Json& o) { o["components"][2]["type"] = "GameEvent"; }, "/components/2/type",
     "unknown component type \"GameEvent\""},
    {"FieldOfTheWrongType", "Coin1", [](Json& o) { o["components"][0]["fields"]["radius"] = "large"; },
     "/components/0/fields/radius", "expected a number"},
    {"ReferenceToNoObject", "FinishLine",
     [](Json& o) {
         o["components"][2]["fields"]["Animations"] = {{"$ref", "Sandbar/FinishLine/Party"}};
     },
     "/components/2/fields/Animations", "no object \"Sandbar/FinishLine/Party\" in this file"},
    {"OverrideOfNoObject", "Magnet1", [](Json& o) { o["overrides"][0]["path"] = "Coil"; }, "/overrides/0/path",
     "no object \"Coil\" in template \"Templates/Pieces/Challenges/Magnet\""},
};

class LevelRunBrokenPieceTest : public log_test::QuietLogTest, public ::testing::WithParamInterface<BrokenPiece> {
protected:
    // The game's assets under the scratch folder: resources and scenes copied (they are read and
    // changed), the rest linked.
    fs::path CopyAssets() {
        const fs::path source = VEXMOOR_ASSETS_DIR;
        const fs::path assets = scratch_ / "assets";
        fs::create_directories(assets);
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == "resources" || name == "scenes")
                fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), assets / name);
        }
        return assets;
    }

    testsupport::ScratchFolder scratch_{"broken-piece"};
};

TEST_P(LevelRunBrokenPieceTest, ReportsOneErrorAndTheLevelStillFinishes) {
    const BrokenPiece& c = GetParam();
    const fs::path assets = CopyAssets();
    const fs::path file = assets / "resources" / LEVEL_FILE;
    Json level = Json::parse(std::ifstream(file));
    Json& children = level["object"]["children"];
    std::string pointer;
    for (std::size_t i = 0; i < children.size() && pointer.empty(); ++i) {
        if (children[i].value("name", "") != c.object) continue;
        c.breakIt(children[i]);
        pointer = "/object/children/" + std::to_string(i) + c.pointer;
    }
    ASSERT_FALSE(pointer.empty()) << "the level has no " << c.object;
    std::ofstream(file) << level.dump();

    IsolatedRuns runs(assets);
    const std::optional<IsolatedRuns::Theme> beach = runs.FindTheme("Beach");
    ASSERT_TRUE(beach.has_value());
    LevelRunOptions options;
    options.buildIndex = beach->buildIndex;
    options.level = 1;
    options.difficulty = 1;
    options.autopilot = AutopilotSettings{};
    engine::LogCapture log;
    const LevelRunResult result = runs.Play(options);

    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    std::string all;
    for (const std::string& error : errors) all += "\n  " + error;
    ASSERT_EQ(errors.size(), 1U) << all;
    EXPECT_EQ(errors.front(), "ASSETS: " + file.string() + ": " + pointer + ": " + c.message);
    EXPECT_TRUE(result.started) << result.error;
    EXPECT_TRUE(result.Finished()) << "status " << static_cast<int>(result.status) << " after " << result.frames
                                   << " frames";
}

INSTANTIATE_TEST_SUITE_P(Pieces, LevelRunBrokenPieceTest, ::testing::ValuesIn(BROKEN),
                         [](const ::testing::TestParamInfo<BrokenPiece>& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
