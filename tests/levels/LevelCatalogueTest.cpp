// The levels the theme catalogue ships: each one's template loads and holds what a run needs (a
// spawn point, a checkpoint or more, coins and one finish line), and the first two levels of every
// theme stay kind: a first-time player riding by the tutorial's words finishes them at easy.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/IsolatedRuns.h"
#include "app/Newcomer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progress/LevelItem.h"
#include "progress/LevelManager.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

// What a level's template holds, counted among its root's children by the names and tags the
// course builder gives them.
struct LevelContents {
    int spawns = 0;
    int checkpoints = 0;
    int coins = 0;
    int finishes = 0;
};

LevelContents Count(const GameObject& level) {
    LevelContents contents;
    const engine::Transform& root = level.GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        const GameObject& child = root.GetChild(i)->Owner();
        if (child.Tag() == "SpawnLocation") ++contents.spawns;
        if (child.Name().rfind("Checkpoint", 0) == 0) ++contents.checkpoints;
        if (child.Tag() == "Coin") ++contents.coins;
        if (child.Tag() == "finishLine") ++contents.finishes;
    }
    return contents;
}

class LevelCatalogueTest : public testsupport::LevelTest {};

TEST_F(LevelCatalogueTest, EveryLevelLoadsWithASpawnCheckpointsCoinsAndAFinish) {
    const std::vector<ThemeItem*> themes = ThemesManager::GetAllThemes();
    ASSERT_EQ(themes.size(), 3u);
    std::vector<std::string> names;
    for (ThemeItem* theme : themes) {
        ThemesManager::CHOOSEN_THEME = theme;
        ASSERT_EQ(theme->NumberOfLevels, 8) << theme->Name();
        for (int level = 0; level < theme->NumberOfLevels; ++level) {
            SCOPED_TRACE(theme->Name() + " level " + std::to_string(level + 1));
            LevelManager::LevelCurrentIndexed = level;
            LevelItem* item = LevelManager::GetCurrentLevelItem();
            ASSERT_NE(item, nullptr);
            const GameObject* template_ = item->LevelObject.Get();
            ASSERT_NE(template_, nullptr) << "no level template";
            const LevelContents contents = Count(*template_);
            EXPECT_EQ(contents.spawns, 1);
            EXPECT_GE(contents.checkpoints, 1);
            EXPECT_LE(contents.checkpoints, 3);
            EXPECT_GE(contents.coins, 5);
            EXPECT_EQ(contents.finishes, 1);
            EXPECT_GT(item->TargetTime, 0.0f);
            // The coin target is every coin of the level: one the level cannot give is no target.
            EXPECT_EQ(item->TargetCoins, contents.coins);
            names.push_back(item->LevelName());
        }
    }
    // Every level has a name of its own for the banners and panels.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]) << "levels " << i << ", " << j;
    }
}

struct KindLevelCase {
    std::string theme;
    int level;  // from 0
    std::uint64_t seed;
    friend void PrintTo(const KindLevelCase& c, std::ostream* os) {
        *os << c.theme << " level " << c.level + 1 << " seed " << c.seed;
    }
};

class KindLevelTest : public ::testing::TestWithParam<KindLevelCase> {};

TEST_P(KindLevelTest, TheNewcomerFinishesItAtEasy) {
    const KindLevelCase& c = GetParam();
    IsolatedRuns runs(VEXMOOR_ASSETS_DIR);
    const std::optional<IsolatedRuns::Theme> theme = runs.FindTheme(c.theme);
    ASSERT_TRUE(theme.has_value()) << c.theme;
    Newcomer newcomer({.seed = c.seed, .maxOpeningPushSeconds = 0.33f});
    LevelRunOptions options;
    options.buildIndex = theme->buildIndex;
    options.level = c.level;
    options.difficulty = 1;
    options.maxFrames = 60 * 180;
    options.controller = &newcomer;
    const LevelRunResult result = runs.Play(options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_TRUE(result.Finished()) << "status " << static_cast<int>(result.status) << " after " << result.levelTime
                                   << " s of running";
}

std::vector<KindLevelCase> KindLevels() {
    std::vector<KindLevelCase> cases;
    for (const char* theme : {"Beach", "City", "Factory"}) {
        for (int level : {0, 1}) {
            if (std::string(theme) == "Beach" && level == 0) continue;  // the tutorial has its own test
            for (std::uint64_t seed : {1u, 2u, 3u}) cases.push_back({theme, level, seed});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, KindLevelTest, ::testing::ValuesIn(KindLevels()), [](const auto& info) {
    return info.param.theme + std::to_string(info.param.level + 1) + "Seed" + std::to_string(info.param.seed);
});

}  // namespace
}  // namespace vexmoor
