// The proof search: on a course where a rider blind to what lies ahead loses (a pit too wide for
// its cruise speed), the search over the simulation finds an input that finishes, and that input,
// replayed, is the same run.
#include "app/ProofSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/IsolatedRuns.h"
#include "app/LevelRun.h"
#include "app/WidePitCourse.h"

namespace vexmoor {
namespace {

class ProofSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<IsolatedRuns::Theme> theme = runs_.FindTheme(testsupport::WidePitCourse::THEME);
        ASSERT_TRUE(theme.has_value());
        theme_ = *theme;
    }

    // The autopilot's ride, with or without its look ahead.
    LevelRunResult Autopilot(bool lookAhead) {
        LevelRunOptions options;
        options.buildIndex = theme_.buildIndex;
        options.autopilot = AutopilotSettings{.lookAhead = lookAhead};
        return runs_.Play(options);
    }

    testsupport::WidePitCourse course_;
    IsolatedRuns runs_{course_.Assets()};
    IsolatedRuns::Theme theme_;
};

TEST_F(ProofSearchTest, TheAutopilotCrossesTheWidePitOnlyByLookingAhead) {
    const LevelRunResult blind = Autopilot(false);
    ASSERT_TRUE(blind.started) << blind.error;
    EXPECT_FALSE(blind.Finished()) << "the course must beat a blind autopilot for these tests to mean anything";
    const LevelRunResult looking = Autopilot(true);
    EXPECT_TRUE(looking.Finished()) << "level time " << looking.levelTime;
}

TEST_F(ProofSearchTest, FindsAFinishingInputWhereTheNaiveRiderLoses) {
    ProofSearchSettings settings;
    settings.buildIndex = theme_.buildIndex;
    settings.maxRollouts = 300;
    settings.autopilot.lookAhead = false;  // the search rides on the blind autopilot
    const ProofSearchResult search = SearchProof(runs_, settings);
    ASSERT_TRUE(search.error.empty()) << search.error;
    RecordProperty("rides", search.rollouts);
    ASSERT_TRUE(search.found) << "best ride reached x " << search.furthest << " in " << search.rollouts << " rides";
    EXPECT_GT(search.rollouts, 1) << "the first ride, the naive one, finished";
    EXPECT_FALSE(search.plan.empty());
    ASSERT_TRUE(search.run.recording.has_value());

    // The recording alone, without the search's rider, is the same run.
    LevelRunOptions replay;
    replay.buildIndex = theme_.buildIndex;
    replay.script = *search.run.recording;
    const LevelRunResult replayed = runs_.Play(replay);
    EXPECT_TRUE(replayed.Finished());
    EXPECT_EQ(replayed.frames, search.run.frames);
    EXPECT_EQ(replayed.stateHash, search.run.stateHash);
}

TEST_F(ProofSearchTest, GivesUpWithinItsBudget) {
    ProofSearchSettings settings;
    settings.buildIndex = theme_.buildIndex;
    settings.maxRollouts = 3;
    settings.autopilot.lookAhead = false;
    const ProofSearchResult search = SearchProof(runs_, settings);
    EXPECT_LE(search.rollouts, 3);
    EXPECT_EQ(runs_.RunsPlayed(), search.rollouts);
}

}  // namespace
}  // namespace vexmoor
