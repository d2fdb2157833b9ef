#include "progress/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::MakeSkin;
using testsupport::MakeTheme;
using testsupport::ProgressTest;

// Adds nothing to the base; it only gives the plain tests a suite of their own beside the two
// parameterized ones.
class GameDataTest : public ProgressTest {};

// The first GetInstance of a process without a save file.
TEST_F(GameDataTest, FirstLaunchCreatesDefaultRecordAndWritesIt) {
    // Guards the premise: with a file left over, GetInstance would load that and the defaults
    // below would prove nothing.
    ASSERT_FALSE(fs::exists(SaveFile()));
    const GameData& data = GameData::GetInstance();

    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.barrelSkinName, "Wood Barrel");
    EXPECT_EQ(data.skeletonSkinName, "Default Skin");
    EXPECT_EQ(data.runSkinName, "Default Run");
    EXPECT_EQ(data.hatSkinName, "None");
    EXPECT_TRUE(data._ThemeData.IsEmpty());
    EXPECT_TRUE(data._PurchasedSkinList.IsEmpty());
    ASSERT_TRUE(data._StatsData.has_value());
    EXPECT_EQ(data._StatsData->GetTotalPlayTime(), 0.0f);
    EXPECT_EQ(data._StatsData->totalDeaths, 0);
    EXPECT_FALSE(data.date.has_value());
    EXPECT_EQ(data.qualityLevel, -1);

    ASSERT_TRUE(fs::exists(SaveFile()));
    // Comparing the encoded forms covers the whole saved record at once, without a check for each
    // field.
    EXPECT_EQ(SaveCodec::Encode(*Stored()), SaveCodec::Encode(data));
    EXPECT_EQ(&GameData::GetInstance(), &data) << "one record per process";
}

TEST_F(GameDataTest, LaterProcessReadsTheStoredRecord) {
    // The setter saves by itself and the reset throws the record in memory away, so the 340 read
    // afterwards can only come from the file.
    GameData::GetInstance()._Coins(340);
    GameData::ResetForTests();  // as a new process
    EXPECT_EQ(GameData::GetInstance().coins, 340);
}

// --- SetEndOfLevelData

struct Result {
    // The order here is level, time, stars, while the LevelData constructor takes level, stars,
    // time. The conversions in the test swap the last two, and rows added to the table must follow
    // the order here.
    int level;
    float time;
    int stars;
};

// One merge: the state before, the level just finished, and the results and frontier expected
// after it. The expected results are compared by position, so their order counts.
struct MergeCase {
    const char* name;
    std::vector<Result> stored;  // the theme's results before; no record at all when empty
    int maxLevel;
    Result finished;
    std::vector<Result> expected;
    int expectedMaxLevel;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const MergeCase& c, std::ostream* out) {
    *out << c.name;
}

class GameDataMergeTest : public ProgressTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(GameDataMergeTest, MergesBestTimeAndStarsIndependently) {
    const MergeCase& c = GetParam();
    const auto theme = MakeTheme("Beach", 0, 5, 0);
    // With no stored results the theme gets no record at all, so SetEndOfLevelData has to create
    // it.
    if (!c.stored.empty()) {
        auto data = std::make_unique<GameData>();
        std::deque<LevelData> results;
        for (const Result& r : c.stored) results.emplace_back(r.level, r.stars, r.time);
        std::deque<ThemeProgessData> themes;
        // A reference into the deque, so the record is filled completely before the deque is moved
        // into the list below.
        ThemeProgessData& progress = themes.emplace_back(*theme);
        progress.maxLevel = c.maxLevel;
        progress._LevelData = MyList<LevelData>(std::move(results));
        data->_ThemeData = MyList<ThemeProgessData>(std::move(themes));
        GameData::ResetForTests(std::move(data));
        // Saves the prepared state first, so the file already matches memory even for cases in
        // which the merge changes nothing.
        ASSERT_TRUE(SaveSystem::SavePlayer());
    }

    GameData::GetInstance().SetEndOfLevelData(LevelData(c.finished.level, c.finished.stars, c.finished.time), *theme);

    // In memory and on disk alike.
    const std::unique_ptr<GameData> stored = Stored();
    for (const GameData* data : {&GameData::GetInstance(), stored.get()}) {
        // Asserted, not merely expected, because the lines below index into the list; the same
        // goes for the count of results.
        ASSERT_EQ(data->_ThemeData.Count(), 1);
        const ThemeProgessData& progress = data->_ThemeData[0];
        EXPECT_EQ(progress.themeName, "Beach");
        EXPECT_EQ(progress.maxLevel, c.expectedMaxLevel);
        ASSERT_EQ(progress._LevelData.Count(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < progress._LevelData.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(progress._LevelData[i].level, c.expected[i].level);
            EXPECT_EQ(progress._LevelData[i].finishDuration, c.expected[i].time);
            EXPECT_EQ(progress._LevelData[i].stars, c.expected[i].stars);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, GameDataMergeTest,
    ::testing::Values(
        MergeCase{"FirstFinishOfNewTheme", {}, 0, {0, 40.5f, 2}, {{0, 40.5f, 2}}, 1},
        MergeCase{"EqualTimeAndStarsChangeNothing", {{0, 40.5f, 2}}, 1, {0, 40.5f, 2}, {{0, 40.5f, 2}}, 1},
        MergeCase{"SlowerAtHigherDifficultyRaisesStarsOnly", {{0, 40.5f, 1}}, 1, {0, 50.0f, 3}, {{0, 40.5f, 3}}, 1},
        MergeCase{"FasterAtLowerDifficultyLowersTimeOnly", {{0, 40.5f, 3}}, 1, {0, 30.0f, 1}, {{0, 30.0f, 3}}, 1},
        MergeCase{"SlowerAndFewerStarsChangeNothing", {{0, 40.5f, 2}}, 1, {0, 41.0f, 1}, {{0, 40.5f, 2}}, 1},
        MergeCase{"BoughtLevelTakesTimeAndStars", {{0, 0.0f, 0}}, 1, {0, 40.5f, 2}, {{0, 40.5f, 2}}, 1},
        MergeCase{"BelowFrontierKeepsMaxLevel",
                  {{0, 40.5f, 2}, {1, 60.0f, 2}},
                  2,
                  {0, 20.0f, 2},
                  {{0, 20.0f, 2}, {1, 60.0f, 2}},
                  2},
        MergeCase{"FrontierLevelUnlocksNext", {{0, 40.5f, 2}}, 1, {1, 60.0f, 1}, {{0, 40.5f, 2}, {1, 60.0f, 1}}, 2},
        // A locked level played anyway has no place among the results.
        MergeCase{"LockedLevelRecordsNothing", {{0, 40.5f, 2}}, 1, {3, 30.0f, 2}, {{0, 40.5f, 2}}, 1},
        MergeCase{"LockedLevelOfNewThemeRecordsNothing", {}, 0, {2, 30.0f, 1}, {}, 0},
        // Every stored result of the level is merged, not only the first.
        MergeCase{
            "EveryMatchIsMerged", {{0, 50.0f, 1}, {0, 45.0f, 2}}, 2, {0, 40.0f, 3}, {{0, 40.0f, 3}, {0, 40.0f, 3}}, 2}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, LevelBestTimeIsZeroWithoutResult) {
    const auto theme = MakeTheme("Beach", 0, 5, 0);
    GameData& data = GameData::GetInstance();
    // Asked before the theme has any result; 0 stands for no time here too, as it does for level 1
    // further down.
    EXPECT_EQ(data.GetLevelBestTime(0, *theme), 0.0f);
    data.SetEndOfLevelData(LevelData(0, 2, 40.5f), *theme);
    EXPECT_EQ(data.GetLevelBestTime(0, *theme), 40.5f);
    EXPECT_EQ(data.GetLevelBestTime(1, *theme), 0.0f);
}

// --- buying past a level, continues

TEST_F(GameDataTest, PurchaseNextLevelPaysAndUnlocks) {
    const auto theme = MakeTheme("City", 1, 5, 10);
    GameData& data = GameData::GetInstance();
    // Looking the theme up creates its record when there is none. It is the only theme here, which
    // is why the checks below find it at index 0.
    ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(*theme);
    // Finished in order, each level is the frontier at its turn, so maxLevel goes 0, 1, 2, 3.
    for (int level = 0; level < 3; ++level) data.SetEndOfLevelData(LevelData(level, 3, 30.0f), *theme);
    ASSERT_EQ(progress.maxLevel, 3);
    // Set just before the purchase, so the 120 coins left show a price of exactly 500.
    data._Coins(620);

    data.PurchaseNextLevel(progress);

    const std::unique_ptr<GameData> stored = Stored();
    for (const GameData* record : {&data, stored.get()}) {
        EXPECT_EQ(record->coins, 120);
        const ThemeProgessData& city = record->_ThemeData[0];
        EXPECT_EQ(city.maxLevel, 4);
        // The three finished levels plus an entry for the bought one, with no stars and no time. A
        // later real finish fills that entry in, as the merge case BoughtLevelTakesTimeAndStars
        // shows.
        ASSERT_EQ(city._LevelData.Count(), 4);
        EXPECT_EQ(city._LevelData[3].level, 3);
        EXPECT_EQ(city._LevelData[3].stars, 0);
        EXPECT_EQ(city._LevelData[3].finishDuration, 0.0f);
    }
}

TEST_F(GameDataTest, ContinueLevelTakesCoins) {
    GameData& data = GameData::GetInstance();
    data._Coins(100);
    // Takes the given amount off the balance, 100 - 30 = 70, and saves the result.
    data.ContinueLevel(30);
    EXPECT_EQ(data.coins, 70);
    EXPECT_EQ(Stored()->coins, 70);
}

// --- skins

TEST_F(GameDataTest, BuySkinPaysAndRecordsWithoutChoosing) {
    const auto gold = MakeSkin("Gold Barrel", SkinType::Barrel, 1500);
    GameData& data = GameData::GetInstance();
    data._Coins(2000);
    // Buying only pays and adds to the purchased list; the barrel in use stays the default until
    // UpdateSkin chooses another.
    data.BuySkin(*gold);

    EXPECT_EQ(data.coins, 500);
    ASSERT_EQ(data._PurchasedSkinList.Count(), 1);
    EXPECT_EQ(data._PurchasedSkinList[0]._SkinName, "Gold Barrel");
    EXPECT_EQ(data._PurchasedSkinList[0]._SkinType, SkinType::Barrel);
    EXPECT_EQ(data.barrelSkinName, "Wood Barrel");
    EXPECT_EQ(Stored()->_PurchasedSkinList.Count(), 1);
}

// The name must match in exact case and the kind must match too: a bought barrel "Gold" makes
// neither a hat "Gold" nor a barrel "gold" count as bought.
TEST_F(GameDataTest, SkinCountsAsPurchasedOnlyWithSameNameAndKind) {
    GameData& data = GameData::GetInstance();
    data._PurchasedSkinList.Add(PurchasedSkinData("Gold", SkinType::Barrel));
    struct Case {
        const char* name;
        SkinType type;
        bool purchased;
    };
    for (const Case& c : {Case{"Gold", SkinType::Barrel, true}, Case{"Gold", SkinType::Hat, false},
                          Case{"gold", SkinType::Barrel, false}, Case{"Iron", SkinType::Barrel, false}}) {
        SCOPED_TRACE(std::string(c.name) + " as kind " + std::to_string(static_cast<int>(c.type)));
        EXPECT_EQ(data.isSkinPurchased(*MakeSkin(c.name, c.type, 100)), c.purchased);
    }
}

// Choosing needs no purchase and no coins here, as the record is fresh. The four choices are made
// before any is checked, so one kind overwriting another's field would show.
TEST_F(GameDataTest, UpdateSkinChoosesByKind) {
    GameData& data = GameData::GetInstance();
    data.UpdateSkin(*MakeSkin("Gold Barrel", SkinType::Barrel, 1500));
    data.UpdateSkin(*MakeSkin("Frost Bones", SkinType::Skeleton, 600));
    data.UpdateSkin(*MakeSkin("Sprint", SkinType::Run, 400));
    data.UpdateSkin(*MakeSkin("Crown", SkinType::Hat, 2000));

    const std::unique_ptr<GameData> stored = Stored();
    for (const GameData* record : {&data, stored.get()}) {
        EXPECT_EQ(record->GetChoosenSkinItemOfType(SkinType::Barrel), "Gold Barrel");
        EXPECT_EQ(record->GetChoosenSkinItemOfType(SkinType::Skeleton), "Frost Bones");
        EXPECT_EQ(record->GetChoosenSkinItemOfType(SkinType::Run), "Sprint");
        EXPECT_EQ(record->GetChoosenSkinItemOfType(SkinType::Hat), "Crown");
    }
}

TEST_F(GameDataTest, KindOutsideTheFourIsNeitherChosenNorSaved) {
    GameData& data = GameData::GetInstance();
    // The values on either side of the four valid kinds.
    for (const int kind : {-1, 4}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(data.GetChoosenSkinItemOfType(static_cast<SkinType>(kind)), std::nullopt);
        // GetInstance has already written a file, so it is removed to make any save by UpdateSkin
        // visible.
        fs::remove(SaveFile());
        data.UpdateSkin(*MakeSkin("Odd", static_cast<SkinType>(kind), 0));
        EXPECT_FALSE(fs::exists(SaveFile())) << "nothing changed, so nothing is saved";
        EXPECT_EQ(data.barrelSkinName, "Wood Barrel");
        EXPECT_EQ(data.hatSkinName, "None");
    }
}

// --- statistics

TEST_F(GameDataTest, SetNewDataRepairsMissingStatisticsOnly) {
    auto old = std::make_unique<GameData>();
    // Stands for a record whose statistics are absent, which the optional field allows;
    // ResetForTests then makes it the current one.
    old->_StatsData.reset();
    old->coins = 5;
    GameData::ResetForTests(std::move(old));
    GameData& data = GameData::GetInstance();

    // Fills in empty statistics and saves them, since they are missing.
    data.SetNewData();
    ASSERT_TRUE(data._StatsData.has_value());
    EXPECT_EQ(data._StatsData->GetTotalPlayTime(), 0.0f);
    ASSERT_TRUE(Stored()->_StatsData.has_value());

    // A value other than the default, so statistics that were kept can be told from ones created
    // anew.
    data._StatsData->_TotalDeaths(4);
    fs::remove(SaveFile());
    data.SetNewData();
    EXPECT_EQ(data._StatsData->totalDeaths, 4) << "existing statistics are kept";
    EXPECT_FALSE(fs::exists(SaveFile())) << "and nothing is saved";
}

// --- write-through: every change reaches the save file before the call returns

struct WriteThroughCase {
    // A change and a test for its effect. The same test is put to the file before the change,
    // where it must fail, and to memory and the file after it, where it must hold.
    const char* name;
    std::function<void(GameData&)> change;
    std::function<bool(const GameData&)> visible;
};

// Prints the case by name; the function objects in it have no readable form.
void PrintTo(const WriteThroughCase& c, std::ostream* out) {
    *out << c.name;
}

class GameDataWriteThroughTest : public ProgressTest, public ::testing::WithParamInterface<WriteThroughCase> {};

TEST_P(GameDataWriteThroughTest, ChangeIsInTheSaveFileAtOnce) {
    GameData& data = GameData::GetInstance();
    // The common start for all cases: Beach at index 0 with maxLevel 1 and one result, level 0
    // with 1 star in 50 s, and 1000 coins. The expected values in the table build on these
    // numbers, so changing them here means changing the table.
    const auto beach = MakeTheme("Beach", 0, 5, 0);
    data.SetEndOfLevelData(LevelData(0, 1, 50.0f), *beach);
    data._Coins(1000);
    // If the effect were already in the file, the case would pass even when the change saved
    // nothing.
    ASSERT_FALSE(GetParam().visible(*Stored())) << "the case must change something";

    GetParam().change(data);
    EXPECT_TRUE(GetParam().visible(data));
    EXPECT_TRUE(GetParam().visible(*Stored()));
}

// Finds the record by position and not by name, so it still works in the case that renames the
// theme. The const overload below serves the visibility tests, which get a const record.
ThemeProgessData& Beach(GameData& data) {
    return data._ThemeData[0];
}
const ThemeProgessData& Beach(const GameData& data) {
    return data._ThemeData[0];
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GameDataWriteThroughTest,
    ::testing::Values(
        WriteThroughCase{"Coins", [](GameData& d) { d._Coins(7); }, [](const GameData& d) { return d.coins == 7; }},
        WriteThroughCase{"Date", [](GameData& d) { d._Date("05"); }, [](const GameData& d) { return d.date == "05"; }},
        WriteThroughCase{"QualityLevel", [](GameData& d) { d._QualityLevel(1); },
                         [](const GameData& d) { return d.qualityLevel == 1; }},
        WriteThroughCase{"BarrelSkinName", [](GameData& d) { d._BarrelSkinName("Iron Barrel"); },
                         [](const GameData& d) { return d.barrelSkinName == "Iron Barrel"; }},
        WriteThroughCase{"SkeletonSkinName", [](GameData& d) { d._SkeletonSkinName("Frost Bones"); },
                         [](const GameData& d) { return d.skeletonSkinName == "Frost Bones"; }},
        WriteThroughCase{"RunSkinName", [](GameData& d) { d._RunSkinName("Sprint"); },
                         [](const GameData& d) { return d.runSkinName == "Sprint"; }},
        WriteThroughCase{"HatSkinName", [](GameData& d) { d._HatSkinName("Crown"); },
                         [](const GameData& d) { return d.hatSkinName == "Crown"; }},
        WriteThroughCase{"ContinueLevel", [](GameData& d) { d.ContinueLevel(100); },
                         [](const GameData& d) { return d.coins == 900; }},
        WriteThroughCase{"PurchaseNextLevel", [](GameData& d) { d.PurchaseNextLevel(Beach(d)); },
                         [](const GameData& d) { return Beach(d).maxLevel == 2 && Beach(d)._LevelData.Count() == 2; }},
        WriteThroughCase{"BuySkin", [](GameData& d) { d.BuySkin(*MakeSkin("Crown", SkinType::Hat, 2000)); },
                         [](const GameData& d) { return d._PurchasedSkinList.Count() == 1; }},
        WriteThroughCase{"UpdateSkin", [](GameData& d) { d.UpdateSkin(*MakeSkin("Crown", SkinType::Hat, 2000)); },
                         [](const GameData& d) { return d.hatSkinName == "Crown"; }},
        WriteThroughCase{"SetEndOfLevelData",
                         [](GameData& d) { d.SetEndOfLevelData(LevelData(0, 3, 40.0f), *MakeTheme("Beach", 0, 5, 0)); },
                         [](const GameData& d) { return Beach(d)._LevelData[0].stars == 3; }},
        WriteThroughCase{"NewThemeRecord",
                         [](GameData&) { ThemesManager::GetThemProgressByItem(*MakeTheme("City", 1, 5, 10)); },
                         [](const GameData& d) { return d._ThemeData.Count() == 2; }},
        WriteThroughCase{"ListAdd",
                         [](GameData& d) { d._PurchasedSkinList.Add(PurchasedSkinData("Sprint", SkinType::Run)); },
                         [](const GameData& d) { return d._PurchasedSkinList.Count() == 1; }},
        // Reading mends a frontier beyond the results, so the frontier is moved down here.
        WriteThroughCase{"ThemeMaxLevel", [](GameData& d) { Beach(d)._MaxLevel(0); },
                         [](const GameData& d) { return Beach(d).maxLevel == 0; }},
        WriteThroughCase{"ThemeName", [](GameData& d) { Beach(d)._ThemeName("Shore"); },
                         [](const GameData& d) { return Beach(d).themeName == "Shore"; }},
        WriteThroughCase{"LevelStars", [](GameData& d) { Beach(d)._LevelData[0]._Stars(2); },
                         [](const GameData& d) { return Beach(d)._LevelData[0].stars == 2; }},
        WriteThroughCase{"LevelTime", [](GameData& d) { Beach(d)._LevelData[0]._FinishDuration(33.0f); },
                         [](const GameData& d) { return Beach(d)._LevelData[0].finishDuration == 33.0f; }},
        WriteThroughCase{
            "LevelNumber",
            [](GameData& d) {
                d.PurchaseNextLevel(Beach(d));
                Beach(d)._LevelData[1]._Level(0);
            },
            [](const GameData& d) { return Beach(d)._LevelData.Count() == 2 && Beach(d)._LevelData[1].level == 0; }},
        WriteThroughCase{"StatsDeaths", [](GameData& d) { d._StatsData->_TotalDeaths(3); },
                         [](const GameData& d) { return d._StatsData->totalDeaths == 3; }},
        WriteThroughCase{"StatsNoob", [](GameData& d) { d._StatsData->_TotalTimePlayedNoob(1.0f); },
                         [](const GameData& d) { return d._StatsData->totalTimePlayedNoob == 1.0f; }},
        WriteThroughCase{"StatsGood", [](GameData& d) { d._StatsData->_TotalTimePlayedGood(2.0f); },
                         [](const GameData& d) { return d._StatsData->totalTimePlayedGood == 2.0f; }},
        WriteThroughCase{"StatsPro", [](GameData& d) { d._StatsData->_TotalTimePlayedPro(3.0f); },
                         [](const GameData& d) { return d._StatsData->totalTimePlayedPro == 3.0f; }},
        WriteThroughCase{"SetPlayTime", [](GameData& d) { d._StatsData->SetPlayTime(4.0f, 2); },
                         [](const GameData& d) { return d._StatsData->totalTimePlayedGood == 4.0f; }}),
    [](const ::testing::TestParamInfo<WriteThroughCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
