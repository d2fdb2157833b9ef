// Whole levels played headless: the autopilot finishes the first level from perturbed starts, a
// recorded run replays to the same state bit for bit, and bad requests fail cleanly.
#include "app/LevelRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/StateHash.h"
#include "progress/GameData.h"
#include "progress/SaveSystem.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

constexpr int BEACH_SCENE = 1;

// Starts per difficulty in the playability check: a few in the suite, VEXMOOR_PLAYABILITY_STARTS
// (for example 20) in a longer run.
int PlayabilityStarts() {
    const char* text = std::getenv("VEXMOOR_PLAYABILITY_STARTS");
    const int starts = text != nullptr ? std::atoi(text) : 0;
    return starts > 0 ? starts : 3;
}

class LevelRunTest : public testsupport::LevelTest {
protected:
    // A new process's state and a fresh engine, as a second launch of the game would have.
    void Restart() {
        engine_.reset();
        ResetProcessState();
        std::filesystem::remove_all(root_ / "data");
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    }

    LevelRunResult Play(LevelRunOptions options) {
        LevelRun run(*engine_, std::move(options));
        return run.Run();
    }

    static LevelRunOptions Autopilot(int difficulty, std::uint64_t seed) {
        LevelRunOptions options;
        options.buildIndex = BEACH_SCENE;
        options.difficulty = difficulty;
        AutopilotSettings pilot;
        pilot.seed = seed;
        pilot.maxOpeningPushFrames = 20;
        options.autopilot = pilot;
        return options;
    }
};

class PlayabilityTest : public LevelRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayabilityTest, TheAutopilotFinishesTheFirstLevelFromPerturbedStarts) {
    const int difficulty = GetParam();
    const int starts = PlayabilityStarts();
    int finished = 0;
    std::string times;
    for (int seed = 1; seed <= starts; ++seed) {
        if (seed > 1) Restart();
        const LevelRunResult result = Play(Autopilot(difficulty, static_cast<std::uint64_t>(seed)));
        ASSERT_TRUE(result.started) << result.error;
        if (result.Finished()) ++finished;
        times += (times.empty() ? "" : " ") + std::to_string(result.levelTime);
    }
    RecordProperty("finished", finished);
    RecordProperty("level_times", times);
    // At least 19 of 20, in proportion; all of a small sample.
    EXPECT_GE(finished * 20, starts * 19) << finished << " of " << starts << " finished; level times " << times;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PlayabilityTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Difficulty" + std::to_string(info.param); });

TEST_F(LevelRunTest, ARecordedRunReplaysToTheSameState) {
    const std::filesystem::path recording = root_ / "run.input.json";
    LevelRunOptions original = Autopilot(2, 11);
    original.record = recording;
    const LevelRunResult recorded = Play(original);
    ASSERT_TRUE(recorded.started) << recorded.error;
    ASSERT_TRUE(std::filesystem::exists(recording));

    Restart();
    LevelRunOptions replay;
    replay.buildIndex = BEACH_SCENE;
    replay.difficulty = 2;
    replay.replay = recording;
    const LevelRunResult replayed = Play(replay);
    ASSERT_TRUE(replayed.started) << replayed.error;
    EXPECT_EQ(replayed.status, recorded.status);
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.levelTime, recorded.levelTime);
    EXPECT_EQ(replayed.stateHash, recorded.stateHash);

    // A different run does not hash alike: the hash sees the run, not just the level.
    Restart();
    const LevelRunResult other = Play(Autopilot(2, 12));
    EXPECT_NE(other.stateHash, recorded.stateHash);
}

TEST_F(LevelRunTest, AFinishedRunLeavesItsResultInTheSaveFile) {
    const LevelRunResult result = Play(Autopilot(1, 0));
    ASSERT_TRUE(result.Finished()) << "level time " << result.levelTime;
    // The finish changes the record several times within one frame, and the frame's saves reach
    // the disk together at its end: the file holds all of them.
    const std::unique_ptr<GameData> stored = SaveSystem::GetGameData();
    ASSERT_NE(stored, nullptr);
    const LevelData* first = nullptr;
    int maxLevel = -1;
    for (const ThemeProgessData& theme : stored->_ThemeData)
        if (theme.themeName == "Beach") {
            maxLevel = theme.maxLevel;
            for (const LevelData& level : theme._LevelData)
                if (level.level == 0) first = &level;
        }
    ASSERT_NE(first, nullptr) << "the result of the first level";
    EXPECT_EQ(first->finishDuration, result.levelTime);
    EXPECT_EQ(maxLevel, 1) << "the next level unlocked";
    ASSERT_TRUE(stored->_StatsData.has_value());
    EXPECT_EQ(stored->_StatsData->totalTimePlayedNoob, result.levelTime) << "the play time counted";
}

TEST_F(LevelRunTest, WithoutInputTheRunStartsAndTheRiderStaysOnTheCourse) {
    LevelRunOptions options;
    options.buildIndex = BEACH_SCENE;
    options.maxFrames = 600;
    const LevelRunResult result = Play(options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.status, GameStatus::GameRunning) << "the camera arrived and the run started, nothing ended it";
    EXPECT_EQ(result.frames, 600);
}

struct BadRun {
    const char* name;
    int buildIndex;
    const char* replayText;  // nullptr: no replay
    const char* errorFragment;
};

class LevelRunFailureTest : public LevelRunTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(LevelRunFailureTest, ReportsWhyAndStartsNothing) {
    const BadRun& c = GetParam();
    LevelRunOptions options;
    options.buildIndex = c.buildIndex;
    if (c.replayText != nullptr) {
        options.replay = root_ / "bad.input.json";
        std::ofstream(*options.replay) << c.replayText;
    }
    const LevelRunResult result = Play(options);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
    EXPECT_EQ(result.frames, 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, LevelRunFailureTest,
                         ::testing::Values(BadRun{"MenuIsNoTheme", 0, nullptr, "not a theme's scene"},
                                           BadRun{"NoSuchScene", 42, nullptr, "no scene 42"},
                                           BadRun{"BrokenRecording", BEACH_SCENE, "{not json", "bad.input.json"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
