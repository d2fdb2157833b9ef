#include "progress/StatsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/GameData.h"
#include "progress/StatsData.h"
#include "src/debug/LogCapture.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

struct BalanceCase {
    float easy;
    float medium;
    float hard;
    int deaths;
    const char* shown;
};

StatsData Stats(float easy, float medium, float hard, int deaths) {
    StatsData stats;
    stats.totalTimePlayedNoob = easy;
    stats.totalTimePlayedGood = medium;
    stats.totalTimePlayedPro = hard;
    stats.totalDeaths = deaths;
    return stats;
}

TEST(StatsManagerFigures, BalanceTable) {
    const std::vector<BalanceCase> cases{
        {600, 0, 0, 3, "96.00 %"},     {300, 300, 0, 10, "90.00 %"}, {0, 0, 1200, 5, "99.58 %"},
        {100, 0, 0, 200, "0.00 %"},    {0, 0, 0, 0, "N/A"},          {50, 0, 0, 0, "100 %"},
        {0, 0, 0, 7, "N/A"},           {0, 1200, 0, 3, "99.00 %"},   {100, 100, 100, 1, "98.55 %"},
        {0.0f, 60, 0, 1000, "0.00 %"},
    };
    const StatsManager manager;
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.easy << "/" << c.medium << "/" << c.hard << " " << c.deaths);
        EXPECT_EQ(manager.BalanceText(Stats(c.easy, c.medium, c.hard, c.deaths)), c.shown);
    }
}

TEST(StatsManagerFigures, TheFactorsWeighTheDeathsOfTheirDifficulty) {
    StatsManager manager;
    manager.NoobFactor = 400.0f;  // half the usual weight
    EXPECT_EQ(manager.BalanceText(Stats(600, 0, 0, 3)), "98.00 %");
}

TEST(StatsManagerFigures, TimePlayedIsRoundedToTheDecimalsShown) {
    const std::vector<std::pair<float, const char*>> cases{
        {0.0f, "0 Secs"},       {59.4f, "59 Secs"},     {59.6f, "60 Secs"},
        {60.0f, "1 Mins"},      {1770.0f, "30 Mins"},   {3599.0f, "60 Mins"},
        {3600.0f, "1.0 HOURS"}, {5400.0f, "1.5 HOURS"}, {36000.0f, "10.0 HOURS"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(StatsManager::TimePlayedText(seconds), shown) << seconds;
}

// The statistics screen on the process's save record.
class StatsManagerTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        screen = &engine::GameObject::Create("Statistics");
        screen->SetActive(false);
        stats = &screen->AddComponent<StatsManager>();
        stats->TotalDeath = &MakeText("Deaths", screen);
        stats->TotalTimePlayed = &MakeText("Time", screen);
        stats->Balance = &MakeText("Balance", screen);
    }

    engine::GameObject* screen = nullptr;  // inactive until a test shows it
    StatsManager* stats = nullptr;
};

TEST_F(StatsManagerTest, Registered) {
    testsupport::ExpectSceneComponent(
        "StatsManager", {"TotalDeath", "TotalTimePlayed", "Balance", "NoobFactor", "GoodFactor", "ProFactor"}, {});
    testsupport::ExpectSceneComponent("StatsButton", {}, {});
}

TEST_F(StatsManagerTest, ShowingTheScreenFillsTheFiguresAndLogsTheTotal) {
    StatsData& record = *GameData::GetInstance()._StatsData;
    record.SetPlayTime(3000.0f, 1);
    record.SetPlayTime(600.0f, 3);
    record._TotalDeaths(4);
    engine::LogCapture log;

    screen->SetActive(true);

    EXPECT_EQ(stats->TotalDeath->text, "4");
    EXPECT_EQ(stats->TotalTimePlayed->text, "1.0 HOURS");
    EXPECT_EQ(stats->Balance->text, StatsManager().BalanceText(record));
    EXPECT_EQ(stats->Balance->text, "99.24 %");
    EXPECT_EQ(log.Count("SAVE: Total Time Played   3600"), 1u);
}

TEST_F(StatsManagerTest, ARecordWithoutPlayShowsNoDeathsNoTimeAndNoBalance) {
    // Time at a difficulty outside 1 to 3 is not counted.
    GameData::GetInstance()._StatsData->SetPlayTime(120.0f, 0);
    screen->SetActive(true);
    EXPECT_EQ(stats->TotalDeath->text, "0");
    EXPECT_EQ(stats->TotalTimePlayed->text, "0 Secs");
    EXPECT_EQ(stats->Balance->text, "N/A");
}

TEST_F(StatsManagerTest, TheFiguresAreTakenOnActivationOnly) {
    StatsData& record = *GameData::GetInstance()._StatsData;
    record.SetPlayTime(30.0f, 2);
    screen->SetActive(true);
    EXPECT_EQ(stats->TotalTimePlayed->text, "30 Secs");
    EXPECT_EQ(stats->Balance->text, "100 %");

    record.SetPlayTime(30.0f, 2);
    record._TotalDeaths(1);
    Frames(2);
    EXPECT_EQ(stats->TotalTimePlayed->text, "30 Secs") << "not updated while open";

    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(stats->TotalTimePlayed->text, "1 Mins");
    EXPECT_EQ(stats->TotalDeath->text, "1");
    EXPECT_EQ(stats->Balance->text, "93.33 %");
}

}  // namespace
}  // namespace vexmoor
