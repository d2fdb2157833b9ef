// The play statistics of the save record: play time counted per difficulty, and every change
// written through to the save file.
#include "progress/StatsData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "progress/GameData.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::ProgressTest;

class StatsDataTest : public ProgressTest {};

TEST_F(StatsDataTest, SetPlayTimeAddsToTheDifficultysCounter) {
    GameData& data = GameData::GetInstance();
    StatsData& stats = *data._StatsData;
    stats.SetPlayTime(10.0f, 1);
    stats.SetPlayTime(20.0f, 2);
    stats.SetPlayTime(30.0f, 3);
    stats.SetPlayTime(5.0f, 3);
    stats.totalTimePlayedOthers = 1.5f;  // only ever read, but counted in the total

    EXPECT_EQ(stats.totalTimePlayedNoob, 10.0f);
    EXPECT_EQ(stats.totalTimePlayedGood, 20.0f);
    EXPECT_EQ(stats.totalTimePlayedPro, 35.0f);
    EXPECT_EQ(stats.GetTotalPlayTime(), 66.5f);
    EXPECT_EQ(Stored()->_StatsData->totalTimePlayedPro, 35.0f);
}

TEST_F(StatsDataTest, SetPlayTimeIgnoresOtherDifficulties) {
    StatsData& stats = *GameData::GetInstance()._StatsData;
    for (const int difficulty : {0, 4, -1}) {
        SCOPED_TRACE(difficulty);
        fs::remove(SaveFile());
        stats.SetPlayTime(12.0f, difficulty);
        EXPECT_EQ(stats.GetTotalPlayTime(), 0.0f);
        EXPECT_FALSE(fs::exists(SaveFile())) << "an ignored difficulty saves nothing";
    }
}

}  // namespace
}  // namespace vexmoor
