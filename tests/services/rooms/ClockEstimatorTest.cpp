#include "services/rooms/ClockEstimator.h"

#include <gtest/gtest.h>

namespace rooms_test {
namespace {

using vexmoor::rooms::ClockEstimator;

// An exchange sent at `sent` on a local clock that is 100 s behind the server, whose answer took
// `up` seconds to the server and `down` back.
void Exchange(ClockEstimator& clock, double sent, double up, double down) {
    clock.AddSample(sent, sent + up + 100, sent + up + down);
}

TEST(ClockEstimatorTest, TakesTheQuickestOfTheLastSixteenExchanges) {
    ClockEstimator clock;
    EXPECT_FALSE(clock.Ready());
    Exchange(clock, 0, 0.005, 0.005);
    EXPECT_TRUE(clock.Ready());
    EXPECT_NEAR(clock.Offset(), 100, 1e-9);
    // A slow, lopsided exchange (queued on the way back) is not taken over the quick one.
    Exchange(clock, 1, 0.001, 0.040);
    EXPECT_NEAR(clock.RoundTrip(), 0.010, 1e-9);
    EXPECT_NEAR(clock.Offset(), 100, 1e-9);
    Exchange(clock, 2, 0.001, 0.001);
    EXPECT_NEAR(clock.RoundTrip(), 0.002, 1e-9);

    // Sixteen later exchanges push the quick one out; the best of those is taken then.
    for (int i = 0; i < 16; ++i) Exchange(clock, 3 + i, 0.002 + 0.001 * (i % 3), 0.002);
    EXPECT_EQ(clock.Samples(), ClockEstimator::SAMPLES);
    EXPECT_NEAR(clock.RoundTrip(), 0.004, 1e-9);
    EXPECT_NEAR(clock.Offset(), 100, 1e-9);

    clock.AddSample(30, 50, 29);  // answered before it was sent: ignored
    EXPECT_NEAR(clock.Offset(), 100, 1e-9);
    clock.Reset();
    EXPECT_FALSE(clock.Ready());
}

}  // namespace
}  // namespace rooms_test
