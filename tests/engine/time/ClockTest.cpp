// The clocks of the frame loop: the virtual one headless runs use (it only moves when told and
// never goes back), and the real one (it waits).
#include "src/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::RealClock;
using engine::VirtualClock;

TEST(VirtualClockTest, StartsAtZeroAndMovesOnlyWhenAdvanced) {
    VirtualClock clock;
    EXPECT_EQ(clock.Now(), 0);
    EXPECT_EQ(clock.Now(), 0);
    clock.Advance(16'666'667);
    EXPECT_EQ(clock.Now(), 16'666'667);
    clock.Advance(0);
    EXPECT_EQ(clock.Now(), 16'666'667);
}

struct SleepCase {
    std::string name;
    std::int64_t start;
    std::int64_t until;
    std::int64_t after;
};

class VirtualClockSleepTest : public ::testing::TestWithParam<SleepCase> {};

TEST_P(VirtualClockSleepTest, SleepJumpsForwardAndNeverBack) {
    const SleepCase& c = GetParam();
    VirtualClock clock;
    clock.Advance(c.start);
    clock.SleepUntil(c.until);
    EXPECT_EQ(clock.Now(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, VirtualClockSleepTest,
                         ::testing::Values(SleepCase{"Later", 100, 250, 250}, SleepCase{"Now", 100, 100, 100},
                                           SleepCase{"Earlier", 100, 40, 100}, SleepCase{"FromZero", 0, 5, 5}),
                         [](const auto& info) { return info.param.name; });

TEST(RealClockTest, NeverGoesBackAndSleepsUntilTheTime) {
    RealClock clock;
    const std::int64_t first = clock.Now();
    const std::int64_t second = clock.Now();
    EXPECT_GE(second, first);

    const std::int64_t due = second + 2'000'000;  // 2 ms
    clock.SleepUntil(due);
    EXPECT_GE(clock.Now(), due);
    const std::int64_t before = clock.Now();
    clock.SleepUntil(before - 1'000'000'000);  // a second ago: returns at once
    EXPECT_LT(clock.Now() - before, 1'000'000'000);
}

}  // namespace
