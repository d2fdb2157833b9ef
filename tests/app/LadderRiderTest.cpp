// The difficulty ladder's riders: the autopilot's judgement acted on a reaction time late, with no
// push shorter than the shortest; and the ladder's table from a few real runs.
#include "app/LadderRider.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/IsolatedRuns.h"
#include "app/Ladder.h"

namespace vexmoor {
namespace {

using Side = LadderRider::Side;
constexpr float FRAME = 1.0f / 60.0f;  // s: a headless frame

// The finger of each frame while the judgement is `judged(frame)` for `frames` frames.
template <class Judged>
std::vector<Side> Ride(LadderRider& rider, int frames, Judged judged) {
    std::vector<Side> fingers;
    for (int frame = 0; frame < frames; ++frame) fingers.push_back(rider.Think(FRAME, judged(frame)));
    return fingers;
}

// The stretches of one finger down or none, in order: (side, frames).
std::vector<std::pair<Side, int>> Stretches(const std::vector<Side>& fingers) {
    std::vector<std::pair<Side, int>> stretches;
    for (Side side : fingers) {
        if (stretches.empty() || stretches.back().first != side) stretches.emplace_back(side, 0);
        ++stretches.back().second;
    }
    return stretches;
}

class LadderRungTest : public ::testing::TestWithParam<float> {};

TEST_P(LadderRungTest, ActsOnTheJudgementAReactionTimeLate) {
    const float reaction = GetParam();
    LadderRider rider({.reactionSeconds = reaction, .reactionJitterSeconds = 0.0f});
    // The judgement asks for right from frame 30 on.
    const std::vector<Side> fingers =
        Ride(rider, 120, [](int frame) { return frame >= 30 ? Side::Right : Side::None; });
    const auto first = std::find(fingers.begin(), fingers.end(), Side::Right);
    ASSERT_NE(first, fingers.end()) << "never pushed";
    const float late = static_cast<float>(first - fingers.begin() - 30) * FRAME;
    EXPECT_GE(late, reaction - 1e-4f) << "it moved before it could have seen";
    EXPECT_LT(late, reaction + 2 * FRAME);
}

TEST_P(LadderRungTest, NoPushIsShorterThanTheShortest) {
    const float reaction = GetParam();
    LadderRider rider({.reactionSeconds = reaction, .reactionJitterSeconds = 0.0f, .minPushSeconds = 0.1f});
    // A judgement that flickers every frame between right, left and nothing.
    const std::vector<Side> fingers = Ride(rider, 600, [](int frame) { return static_cast<Side>(frame % 3); });
    const auto stretches = Stretches(fingers);
    ASSERT_GT(stretches.size(), 3u) << "it never moved";
    int pushes = 0;
    // The last stretch may be cut short by the end of the ride.
    for (std::size_t i = 0; i + 1 < stretches.size(); ++i) {
        if (stretches[i].first == Side::None) continue;
        ++pushes;
        EXPECT_GE(static_cast<float>(stretches[i].second) * FRAME, 0.1f - 1e-4f)
            << "push " << i << " lasted " << stretches[i].second << " frames";
    }
    EXPECT_GT(pushes, 3);
}

INSTANTIATE_TEST_SUITE_P(Rungs, LadderRungTest, ::testing::Values(0.1f, 0.25f, 0.5f),
                         [](const auto& info) { return "Reaction" + std::to_string(int(info.param * 100)) + "cs"; });

TEST(LadderRiderTest, TheOpeningPushLastsAtLeastTheShortestPushAndEveryRunOpensWithIt) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LadderRider rider({.seed = seed, .maxOpeningPushSeconds = 0.3f});
        const auto stretches = Stretches(Ride(rider, 60, [](int) { return Side::None; }));
        ASSERT_GE(stretches.size(), 2u);
        EXPECT_NE(stretches[0].first, Side::None) << "the start is pushed";
        EXPECT_GE(static_cast<float>(stretches[0].second) * FRAME, 0.1f - 1e-4f);
        EXPECT_LE(static_cast<float>(stretches[0].second) * FRAME, 0.3f + 2 * FRAME);
        rider.Forget();
        const auto again = Stretches(Ride(rider, 60, [](int) { return Side::None; }));
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again[0], stretches[0]) << "the next run opens as the first did, with nothing held over";
    }
}

// A smoke run of the ladder's tool on one level, one start per column: the reactive autopilot
// finishes the second Beach level (its course has no obstacle it cannot ride), and the table has
// a row for the level with a count per column.
TEST(LadderTest, PlaysEachColumnAndPrintsTheTable) {
    IsolatedRuns runs(VEXMOOR_ASSETS_DIR);
    const std::optional<IsolatedRuns::Theme> beach = runs.FindTheme("Beach");
    ASSERT_TRUE(beach.has_value());
    const std::vector<LadderColumn> columns = DefaultLadder();
    const LadderRow row = PlayLadderRow(runs, *beach, 1, columns, 1);
    ASSERT_EQ(row.finished.size(), columns.size());
    EXPECT_EQ(row.finished[0], 1) << "the autopilot at difficulty 1";
    EXPECT_EQ(runs.RunsPlayed(), static_cast<int>(columns.size()));
    const std::string table = FormatLadder(columns, {row});
    EXPECT_NE(table.find("autopilot d1"), std::string::npos) << table;
    EXPECT_NE(table.find("0.50 s d1"), std::string::npos) << table;
    EXPECT_NE(table.find("Beach 2"), std::string::npos) << table;
    EXPECT_NE(table.find(" 1/1"), std::string::npos) << table;
}

}  // namespace
}  // namespace vexmoor
