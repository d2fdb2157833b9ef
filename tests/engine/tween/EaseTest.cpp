/*
 * Checks the easing curves, which turn a tween's progress into an eased value, against reference
 * numbers. One table drives point checks of punch, in-out-back and linear, a second one covers
 * exact end values and progress outside 0 to 1, and two shape tests look at the overshoot of
 * in-out-back and the keys of punch. The tests call EaseValue directly, so no engine or tween is
 * needed.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using engine::Ease;
using engine::EaseValue;

constexpr float TOLERANCE = 1e-5f;

// Reference values of the punch curve and of in-out-back, worked out by hand from their
// definitions (keyframes with flat tangents; Penner's formula with s = 1.70158 * 1.525).
struct EaseCase {
    // Progress, from 0 to 1. The linear check uses this field alone, as its own expected value.
    float r;
    float punch;
    float inOutBack;
};
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "r = " << c.r;
}

class EaseReferenceTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseReferenceTest, PunchMatchesReference) {
    EXPECT_NEAR(EaseValue(Ease::Punch, GetParam().r), GetParam().punch, TOLERANCE);
}

TEST_P(EaseReferenceTest, InOutBackMatchesReference) {
    EXPECT_NEAR(EaseValue(Ease::InOutBack, GetParam().r), GetParam().inOutBack, TOLERANCE);
}

TEST_P(EaseReferenceTest, LinearIsProgress) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, GetParam().r), GetParam().r);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EaseReferenceTest,
    ::testing::Values(EaseCase{0.05f, 0.415509f, -0.011177f}, EaseCase{0.10f, 0.962990f, -0.037519f},
                      EaseCase{0.112586f, 0.997603f, -0.045263f}, EaseCase{0.20f, 0.520565f, -0.092556f},
                      EaseCase{0.25f, 0.097083f, -0.099682f}, EaseCase{0.3120486f, -0.172061f, -0.068422f},
                      EaseCase{0.40f, 0.028400f, 0.089926f}, EaseCase{0.50f, 0.009478f, 0.500000f},
                      EaseCase{0.60f, -0.015671f, 0.910074f}, EaseCase{0.75f, -0.008633f, 1.099682f},
                      EaseCase{0.90f, 0.001837f, 1.037519f}));

// The ends are exact: a tween's last frame lands on its end value, and a punch returns home.
struct EndCase {
    Ease ease;
    float atZero;
    float atOne;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "ease " << static_cast<int>(c.ease);
}

class EaseEndsTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EaseEndsTest, EndsAreExactAndOutOfRangeProgressIsClamped) {
    const EndCase& c = GetParam();
    // Compared without tolerance: an end value that is only nearly right would leave a finished
    // tween slightly off its target.
    EXPECT_EQ(EaseValue(c.ease, 0.0f), c.atZero);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), c.atOne);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), c.atZero);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), c.atOne);
}

INSTANTIATE_TEST_SUITE_P(Table, EaseEndsTest,
                         ::testing::Values(EndCase{Ease::Linear, 0.0f, 1.0f}, EndCase{Ease::InOutBack, 0.0f, 1.0f},
                                           EndCase{Ease::Punch, 0.0f, 0.0f}));

TEST(EaseShapeTest, InOutBackDipsAndOvershootsByTenPercent) {
    // Both start inside the expected range, so the samples must replace them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i <= 10000; ++i) {
        const float e = EaseValue(Ease::InOutBack, static_cast<float>(i) / 10000.0f);
        lowest = std::min(lowest, e);
        highest = std::max(highest, e);
    }
    EXPECT_NEAR(lowest, -0.10015f, 1e-4f);
    EXPECT_NEAR(highest, 1.10015f, 1e-4f);
    // The extremes lie at mirrored progress values, 0.2406 and 1 - 0.2406.
    EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.2406f), -0.10015f, 1e-4f);
    EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.7594f), 1.10015f, 1e-4f);
}

TEST(EaseShapeTest, PunchPassesThroughItsKeysWithFlatTangents) {
    // At each key the curve takes the key value and is level on both sides (smoothstep segments).
    constexpr float KEYS[][2] = {{0.112586f, 0.9976035f},    {0.3120486f, -0.1720615f},  {0.4316337f, 0.07030682f},
                                 {0.5524869f, -0.03141804f}, {0.6549395f, 0.003909959f}, {0.770987f, -0.009817753f},
                                 {0.8838775f, 0.001939224f}};
    // Far below the shortest distance between keys (about 0.102), so each sample stays on the
    // segment next to its key.
    constexpr float H = 1e-3f;
    for (const auto& key : KEYS) {
        SCOPED_TRACE(key[0]);
        EXPECT_NEAR(EaseValue(Ease::Punch, key[0]), key[1], TOLERANCE);
        // A flat tangent makes the one-sided difference quotients vanish with h (O(h)).
        const float left = (EaseValue(Ease::Punch, key[0]) - EaseValue(Ease::Punch, key[0] - H)) / H;
        const float right = (EaseValue(Ease::Punch, key[0] + H) - EaseValue(Ease::Punch, key[0])) / H;
        // The steepest case is the left side of the first key, where the quotient is about 0.23; a
        // straight line from 0 up to that key would give about 8.9.
        EXPECT_LT(std::abs(left), 0.5f);
        EXPECT_LT(std::abs(right), 0.5f);
    }
}

}  // namespace
