#include "progress/ThemesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/LevelItem.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::MakeTheme;
using testsupport::ProgressTest;
using testsupport::WriteBytes;

// Keeps the order of the list, so one comparison checks both which themes there are and how they
// are sorted.
std::vector<std::string> Names(const std::vector<ThemeItem*>& themes) {
    std::vector<std::string> names;
    for (const ThemeItem* theme : themes) names.push_back(theme->ThemeName());
    return names;
}

// Three themes in memory: First (no stars needed), Second (20 from First), Third (5 from Second).
class ThemesManagerTest : public ProgressTest {
protected:
    // MakeTheme takes the name, the index, the number of levels and the stars needed from the
    // theme before.
    void SetUp() override {
        ProgressTest::SetUp();
        themes_.push_back(MakeTheme("First", 0, 10, 0));
        themes_.push_back(MakeTheme("Second", 1, 10, 20));
        themes_.push_back(MakeTheme("Third", 2, 4, 5));
        // The static list gets plain pointers while themes_ keeps ownership, so the list is usable
        // only as long as this fixture lives.
        for (const auto& theme : themes_) ThemesManager::ThemeItemList.push_back(theme.get());
    }

    ThemeItem& Theme(int index) { return *themes_[static_cast<std::size_t>(index)]; }

    // Results worth `stars` stars in all, 3 per level, as play would leave them.
    void GiveStars(int index, int stars) {
        // Asking first creates the progress record, so one exists even when no stars are given and
        // the loop does not run.
        ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(Theme(index));
        // For 20 stars, levels 0 to 5 get 3 each and level 6 gets the remaining 2, which makes
        // seven results.
        for (int level = 0; stars > 0; ++level, stars -= 3)
            GameData::GetInstance().SetEndOfLevelData(LevelData(level, std::min(stars, 3), 30.0f), Theme(index));
        // Confirms that each result also opened one level, so the setup matches a theme played in
        // order.
        ASSERT_EQ(progress._LevelData.Count(), progress.maxLevel);
    }

    // Adds levels by purchase alone. They count towards completion but bring no stars.
    void Buy(int index, int levels) {
        for (int i = 0; i < levels; ++i)
            GameData::GetInstance().PurchaseNextLevel(ThemesManager::GetThemProgressByItem(Theme(index)));
    }

    // Owns the themes, each at the position equal to its index. Growing the vector moves only the
    // owning pointers, so addresses already handed out stay valid.
    std::vector<std::unique_ptr<ThemeItem>> themes_;
};

// The two star counts go to themes 0 and 1, and theme is the index of the one whose lock is then
// asked about.
struct UnlockCase {
    const char* name;
    int firstStars;
    int secondStars;
    int theme;
    bool unlocked;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << c.name;
}

class ThemesManagerUnlockTest : public ThemesManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ThemesManagerUnlockTest, UsesOnlyThePreviousThemesStars) {
    const UnlockCase& c = GetParam();
    GiveStars(0, c.firstStars);
    GiveStars(1, c.secondStars);
    // Checks the setup first: a wrong star count would make the unlock result below meaningless.
    EXPECT_EQ(ThemesManager::GetStarsCollectedOfTheme(0), c.firstStars);
    EXPECT_EQ(ThemesManager::IsThemeUnLocked(Theme(c.theme)), c.unlocked);
}

// Second needs 20 stars from First, so 19 fails and 20 is just enough. Third needs 5 from Second:
// 30 in First and 4 in Second do not open it, as totals are not added up. With 0 in First and 5 in
// Second it opens, although Second itself is still locked.
INSTANTIATE_TEST_SUITE_P(Stars, ThemesManagerUnlockTest,
                         ::testing::Values(UnlockCase{"FirstAlwaysOpen", 0, 0, 0, true},
                                           UnlockCase{"OneStarShort", 19, 0, 1, false},
                                           UnlockCase{"JustEnough", 20, 0, 1, true}, UnlockCase{"More", 30, 0, 1, true},
                                           UnlockCase{"OwnStarsDoNotCount", 0, 30, 1, false},
                                           UnlockCase{"EarlierThemesDoNotCount", 30, 4, 2, false},
                                           UnlockCase{"PreviousThemeOpensIt", 0, 5, 2, true}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

TEST_F(ThemesManagerTest, FirstQuestionCreatesAndSavesTheProgressRecord) {
    (void)GameData::GetInstance();  // the record exists, and so does its file
    // With the file gone, finding it again below proves that the question itself caused a save.
    fs::remove(SaveFile());

    // Even this plain query by index adds a record for the theme, with no levels and no stars.
    EXPECT_EQ(ThemesManager::GetStarsCollectedOfTheme(1), 0);

    ASSERT_EQ(GameData::GetInstance()._ThemeData.Count(), 1);
    EXPECT_EQ(GameData::GetInstance()._ThemeData[0].themeName, "Second");
    EXPECT_EQ(GameData::GetInstance()._ThemeData[0].maxLevel, 0);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(Stored()->_ThemeData[0].themeName, "Second");

    ThemesManager::GetThemProgressByItem(Theme(1));
    EXPECT_EQ(GameData::GetInstance()._ThemeData.Count(), 1) << "one record per theme";
    // Comparing addresses shows that the caller gets the stored record itself and not a copy, so
    // changes made through it reach GameData.
    EXPECT_EQ(ThemesManager::GetThemeProgressByOrder(1), &GameData::GetInstance()._ThemeData[0]);
}

// Third has four levels. One played and three bought complete it, while the stars stay at the 3
// from the played level.
TEST_F(ThemesManagerTest, BoughtLevelsCountForCompletionButGiveNoStars) {
    GiveStars(2, 3);  // level 0 finished at hard
    EXPECT_FALSE(ThemesManager::IsThemeCompleted(Theme(2)));
    Buy(2, 3);
    EXPECT_TRUE(ThemesManager::IsThemeCompleted(Theme(2)));
    EXPECT_EQ(ThemesManager::GetStarsCollectedOfTheme(2), 3);
}

// Valid indices here are 0 to 2. On either side of them the lookups give null and the star count
// gives 0. The odd theme in the last check is a temporary that is never in the list and is gone
// after that statement.
TEST_F(ThemesManagerTest, IndexQueriesOutsideTheCatalogue) {
    EXPECT_EQ(ThemesManager::GetThemeItemByIndex(-1), nullptr);
    EXPECT_EQ(ThemesManager::GetThemeItemByIndex(3), nullptr);
    EXPECT_EQ(ThemesManager::GetThemeProgressByOrder(3), nullptr);
    EXPECT_EQ(ThemesManager::GetStarsCollectedOfTheme(-1), 0);
    EXPECT_EQ(ThemesManager::GetThemeLevelsNumber(Theme(2)), 4);
    // A first theme that needs stars (broken authored data) has no previous theme: it stays locked.
    EXPECT_FALSE(ThemesManager::IsThemeUnLocked(*MakeTheme("Odd", 0, 3, 1)));
}

TEST_F(ThemesManagerTest, ChosenThemeOrThrowGivesTheChoiceOrTheNullReferenceError) {
    try {
        (void)ThemesManager::ChosenThemeOrThrow();
        ADD_FAILURE() << "no theme is chosen at start";
    } catch (const engine::NullReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("ThemesManager.CHOOSEN_THEME"), std::string::npos) << error.what();
    }
    ThemesManager::CHOOSEN_THEME = &Theme(1);
    EXPECT_EQ(&ThemesManager::ChosenThemeOrThrow(), &Theme(1));
}

// --- the catalogue from files

class ThemesManagerCatalogueTest : public ProgressTest {};

// The indices 2, 0, 1 and 1 sort to B, C, D, A. C and D are equal and stay in path order, so the
// result does not depend on how the files happen to be found.
TEST_F(ThemesManagerCatalogueTest, SortsByIndexKeepingPathOrderAmongEquals) {
    const auto theme = [&](const std::string& name, int index) {
        WriteAsset("Themes/" + name,
                   R"({"type": "ThemeItem", "fields": {"NumberOfLevels": 3, "index": )" + std::to_string(index) + "}}");
    };
    theme("A", 2);
    theme("B", 0);
    theme("C", 1);
    theme("D", 1);
    // Level assets live in the themes' subfolders and are no themes.
    WriteAsset("Themes/B/0", R"({"type": "LevelItem", "fields": {"TargetTime": 30}})");
    // Started only after the assets are written, so that the engine finds them.
    StartEngine(OwnAssets());

    const std::vector<ThemeItem*>& themes = ThemesManager::GetAllThemes();
    EXPECT_EQ(Names(themes), (std::vector<std::string>{"B", "C", "D", "A"}));
    // A second call returns the very same list, so references to it can be kept between calls.
    EXPECT_EQ(&ThemesManager::GetAllThemes(), &themes);
    // The number is a position in the sorted list, not the index field: A is found at 3 although
    // its index is 2.
    EXPECT_EQ(ThemesManager::GetThemeItemByIndex(3)->ThemeName(), "A");
}

// Checks the real game data, so it fails when a theme or level is added without keeping to the
// rules. This fixture starts no engine of its own here and takes the assets that ProgressTest
// provides.
TEST_F(ThemesManagerCatalogueTest, AuthoredThemesFollowTheUnlockRules) {
    const std::vector<ThemeItem*>& themes = ThemesManager::GetAllThemes();
    ASSERT_EQ(Names(themes), (std::vector<std::string>{"Beach", "City", "Factory"}));
    for (int i = 0; i < static_cast<int>(themes.size()); ++i) {
        const ThemeItem& theme = *themes[static_cast<std::size_t>(i)];
        SCOPED_TRACE(theme.ThemeName());
        // Unlocking looks at the theme before, so a gap or a repeated index would tie a theme to
        // the wrong one.
        EXPECT_EQ(theme.index, i) << "indices run 0 to N - 1 without gaps";
        if (i == 0) {
            EXPECT_EQ(theme.StarsNeededToUnlock, 0);
        } else {
            EXPECT_GT(theme.StarsNeededToUnlock, 0);
            // A level gives at most 3 stars. After a theme with 10 levels, any need above 30 could
            // never be met.
            EXPECT_LE(theme.StarsNeededToUnlock, 3 * themes[static_cast<std::size_t>(i - 1)]->NumberOfLevels)
                << "reachable with the stars the previous theme offers";
        }
        ASSERT_GT(theme.NumberOfLevels, 0);
        for (int level = 0; level < theme.NumberOfLevels; ++level) {
            const std::string path = "Themes/" + theme.ThemeName() + "/" + std::to_string(level);
            const LevelItem* item = engine_->Assets().Load<LevelItem>(path);
            ASSERT_NE(item, nullptr) << path;
            EXPECT_GT(item->GetTargetTime(), 0.0f) << path;
        }
        // Levels are numbered from 0, so the file named after NumberOfLevels would be the first
        // one too many and could not be reached in play.
        EXPECT_FALSE(fs::exists(
            engine_->Assets().FileOf("Themes/" + theme.ThemeName() + "/" + std::to_string(theme.NumberOfLevels))))
            << "no level beyond NumberOfLevels";
    }
}

// --- starting levels: the choice and the scene load

class ThemesManagerLoadTest : public ThemesManagerTest {
protected:
    // The scenes are named after the themes, because starting a level loads the scene with the
    // theme's name. The files must be written before the engine starts on this folder.
    void SetUp() override {
        ThemesManagerTest::SetUp();
        WriteBytes(OwnAssets() / "scenes" / "BuildList.json", R"(["Menu", "First", "Second", "Third"])");
        for (const char* scene : {"Menu", "First", "Second", "Third"})
            WriteBytes(OwnAssets() / "scenes" / (std::string(scene) + ".json"), R"({"objects": []})");
        // The in-memory catalogue stays; only the engine moves to assets with scenes.
        std::vector<ThemeItem*> catalogue = ThemesManager::ThemeItemList;
        StartEngine(OwnAssets());
        // The saved pointers refer to items owned by themes_, so they stay valid whatever the
        // engine start does to the list.
        ThemesManager::ThemeItemList = catalogue;
    }
};

// The choice is set within the LoadLevel call, while the active scene is looked at only after a
// frame has run.
TEST_F(ThemesManagerLoadTest, LoadLevelChoosesAndLoadsTheThemesScene) {
    ThemesManager::LoadLevel(Theme(1), 4);
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, &Theme(1));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 4);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 4) << "the choice survives the scene load";
}

struct UnfinishedCase {
    const char* name;
    std::vector<int> results;  // level numbers with a result
    // The level number that should be started.
    int expected;
};

void PrintTo(const UnfinishedCase& c, std::ostream* out) {
    *out << c.name;
}

class ThemesManagerUnfinishedTest : public ThemesManagerLoadTest,
                                    public ::testing::WithParamInterface<UnfinishedCase> {};

TEST_P(ThemesManagerUnfinishedTest, StartsTheLowestLevelWithoutResult) {
    ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(Theme(2));
    // Writes to the list directly instead of going through SetEndOfLevelData, so results can be
    // given with gaps, as in levels 0 and 2.
    for (const int level : GetParam().results) progress._LevelData.Add(LevelData(level, 1, 20.0f));

    ThemesManager::LoadFirstUnfinishedLevel(Theme(2));
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, &Theme(2));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, GetParam().expected);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneName(), "Third");
}

// Third has levels 0 to 3. Results for 0 and 2 lead to 1, the lowest gap, not to the level after
// the last result. With all four finished no level is left to find, and the start falls back to 0.
INSTANTIATE_TEST_SUITE_P(Results, ThemesManagerUnfinishedTest,
                         ::testing::Values(UnfinishedCase{"NonePlayed", {}, 0},
                                           UnfinishedCase{"TwoFinished", {0, 1}, 2},
                                           UnfinishedCase{"GapIsFilledFirst", {0, 2}, 1},
                                           UnfinishedCase{"AllFinishedStartsOver", {0, 1, 2, 3}, 0}),
                         [](const ::testing::TestParamInfo<UnfinishedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
