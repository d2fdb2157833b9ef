#include "services/rooms/StateBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

ViewState At(double time, float x, float angle = 0) {
    // A rotation of `angle` radians about z.
    return ViewState{7, Pose{{x, 0, 0}, {0, 0, std::sin(angle / 2), std::cos(angle / 2)}}, {}, time};
}

TEST(StateBufferTest, SamplesInterpolateExtrapolateBrieflyAndHoldBeyond) {
    StateBuffer buffer;
    EXPECT_EQ(buffer.Sample(1), std::nullopt);
    buffer.Add(At(3, 20));
    buffer.Add(At(1, 0));  // out of order: kept in time order
    buffer.Add(At(2, 10));
    const struct {
        double time;
        float x;
    } cases[] = {
        {0.5, 0},                                                // before the first: the first
        {1, 0},    {1.5, 5}, {2.25, 12.5f}, {3, 20}, {3.1, 21},  // past the last, carried on at the last two's speed
        {3.2, 22},                                               // at most 0.2 s of that
        {9, 22},                                                 // then held
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(buffer.Sample(c.time).has_value());
        EXPECT_NEAR(buffer.Sample(c.time)->position[0], c.x, 1e-4) << "at " << c.time;
    }
    EXPECT_EQ(buffer.Latest()->time, 3);
}

TEST(StateBufferTest, RotationsBlendAlongTheShorterArc) {
    const float quarter = static_cast<float>(M_PI / 2);
    for (bool flipped : {false, true}) {
        StateBuffer buffer;
        buffer.Add(At(0, 0, 0));
        ViewState turned = At(1, 0, quarter);
        if (flipped) {  // the same rotation, as the other quaternion
            for (float& q : turned.pose.rotation) q = -q;
        }
        buffer.Add(turned);
        const Pose half = *buffer.Sample(0.5);
        const double angle = 2 * std::atan2(std::abs(half.rotation[2]), std::abs(half.rotation[3]));
        EXPECT_NEAR(angle, M_PI / 4, 1e-4) << (flipped ? "flipped" : "plain");
        const double length = std::hypot(half.rotation[0], half.rotation[1], half.rotation[2]) + 0.0;
        EXPECT_NEAR(length * length + half.rotation[3] * half.rotation[3], 1, 1e-5);
    }
}

TEST(StateBufferTest, KeepsTheNewestAndCarriesOnAtMostThreeIntervalsOfCloseStates) {
    StateBuffer buffer;
    for (int i = 0; i < 40; ++i) buffer.Add(At(i, static_cast<float>(i)));
    EXPECT_EQ(buffer.Size(), StateBuffer::CAPACITY);
    EXPECT_NEAR(buffer.Sample(0)->position[0], 40 - StateBuffer::CAPACITY, 1e-5);  // the oldest kept
    buffer.Add(At(1, -100));   // older than everything held: dropped
    buffer.Add(At(39, -100));  // a time held already: dropped
    EXPECT_NEAR(buffer.Sample(39)->position[0], 39, 1e-5);
    EXPECT_EQ(buffer.Size(), StateBuffer::CAPACITY);

    StateBuffer close;
    close.Add(At(1, 0));
    close.Add(At(1.001, 1));
    EXPECT_NEAR(close.Sample(1.2)->position[0], 4, 1e-3);  // not 200
}

}  // namespace
}  // namespace rooms_test
