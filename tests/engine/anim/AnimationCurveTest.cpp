// Animation curves: positions sampled linearly and clamped at the ends, rotations turned at constant
// speed, channels without keys, and key sorting.
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "support/Near.h"

namespace {

using vexmoor::testsupport::Near;
using namespace engine;

constexpr float TOLERANCE = 1e-4f;

// Keys at 1 s and 3 s, and a step at 4 s: two keys of the same time, the later one wins.
AnimationCurve SampleCurve() {
    AnimationCurve curve;
    curve.positionKeys = {{1.0f, {0, 0, 0}}, {3.0f, {4, -2, 8}}, {4.0f, {4, -2, 8}}, {4.0f, {10, 10, 10}}};
    return curve;
}

struct PositionCase {
    float time;
    Vector3 expected;
    const char* what;
};
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.what << " (t = " << c.time << ")";
}

class CurvePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CurvePositionTest, SamplesLinearlyAndClampsAtTheEnds) {
    EXPECT_TRUE(Near(SampleCurve().SamplePosition(GetParam().time), GetParam().expected, TOLERANCE));
}

INSTANTIATE_TEST_SUITE_P(Table, CurvePositionTest,
                         ::testing::Values(PositionCase{-5.0f, {0, 0, 0}, "before the first key"},
                                           PositionCase{1.0f, {0, 0, 0}, "on the first key"},
                                           PositionCase{1.5f, {1, -0.5f, 2}, "a quarter of the way"},
                                           PositionCase{2.0f, {2, -1, 4}, "halfway"},
                                           PositionCase{3.0f, {4, -2, 8}, "on an inner key"},
                                           PositionCase{3.999f, {4, -2, 8}, "just before the step"},
                                           PositionCase{4.0f, {10, 10, 10}, "on the step"},
                                           PositionCase{9.0f, {10, 10, 10}, "after the last key"}));

TEST(AnimationCurveTest, RotationsTurnAtConstantSpeedBetweenKeys) {
    AnimationCurve curve;
    curve.rotationKeys = {{0.0f, Quaternion::Identity()}, {2.0f, Quaternion::Euler(0, 90, 0)}};

    const Quaternion quarter = curve.SampleRotation(0.5f);
    EXPECT_NEAR(Quaternion::Angle(quarter, Quaternion::Euler(0, 22.5f, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(1.0f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(-1.0f), Quaternion::Identity()), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(7.0f), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST(AnimationCurveTest, ChannelsWithoutKeysReadAsRest) {
    const AnimationCurve curve;
    EXPECT_FALSE(curve.HasPosition());
    EXPECT_FALSE(curve.HasRotation());
    EXPECT_EQ(curve.SamplePosition(1.0f), Vector3::Zero());
    EXPECT_EQ(curve.SampleRotation(1.0f), Quaternion::Identity());
}

TEST(AnimationCurveTest, SortKeysOrdersByTimeAndKeepsEqualTimesInOrder) {
    AnimationCurve curve;
    curve.positionKeys = {{2.0f, {2, 0, 0}}, {0.0f, {0, 0, 0}}, {2.0f, {3, 0, 0}}, {1.0f, {1, 0, 0}}};
    curve.rotationKeys = {{1.0f, Quaternion::Euler(0, 90, 0)}, {0.0f, Quaternion::Identity()}};
    curve.SortKeys();

    ASSERT_EQ(curve.positionKeys.size(), 4u);
    EXPECT_EQ(curve.positionKeys[0].time, 0.0f);
    EXPECT_EQ(curve.positionKeys[1].time, 1.0f);
    EXPECT_EQ(curve.positionKeys[2].value, (Vector3{2, 0, 0}));
    EXPECT_EQ(curve.positionKeys[3].value, (Vector3{3, 0, 0}));
    EXPECT_EQ(curve.rotationKeys[0].time, 0.0f);
    EXPECT_EQ(curve.LastKeyTime(), 2.0f);
}

}  // namespace
