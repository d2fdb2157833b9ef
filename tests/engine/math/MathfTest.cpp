/*
 * Checks the scalar math helpers with tables of arguments and expected results. The plain helpers
 * come first, followed by wrapping, and then the angle functions, whose results follow from a
 * wrapped difference. Edge rows cover empty ranges, negative steps, half turns, signed zero and
 * values too large for an int. Exact comparison is used where the result must be exact, and a
 * tolerance where rounding is expected.
 */
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// One table row for a two-argument function; a and b are passed in that order.
struct BinaryCase {
    float a;
    float b;
    float expected;
};

// One table row for a three-argument function. The meaning of c depends on the test: an upper
// bound, a blend factor, a value to locate or a step size.
struct TernaryCase {
    float a;
    float b;
    float c;
    float expected;
};

TEST(MathfTest, Constants) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * Mathf::Rad2Deg, 1.0f);
    EXPECT_GT(Mathf::Infinity, std::numeric_limits<float>::max());
    EXPECT_EQ(Mathf::NegativeInfinity, -Mathf::Infinity);
    // Epsilon is the smallest positive float: nothing lies between it and 0.
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // The next float above 0 is the subnormal 2^-149. That is far below
    // std::numeric_limits<float>::epsilon(), which is the gap above 1, so the two must not be
    // swapped.
    EXPECT_EQ(std::nextafter(0.0f, 1.0f), Mathf::Epsilon);
}

TEST(MathfTest, Clamp) {
    // The last row has an empty range, where 3 is the only possible answer. The rows hold whole
    // numbers so that the casts for the int overload below lose nothing.
    for (const TernaryCase c : {TernaryCase{5, 0, 10, 5}, TernaryCase{-1, 0, 10, 0}, TernaryCase{11, 0, 10, 10},
                                TernaryCase{0, 0, 10, 0}, TernaryCase{-3, -5, -2, -3}, TernaryCase{7, 3, 3, 3}}) {
        EXPECT_EQ(Mathf::Clamp(c.a, c.b, c.c), c.expected) << c.a;
        EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.a), static_cast<int>(c.b), static_cast<int>(c.c)),
                  static_cast<int>(c.expected))
            << c.a;
    }
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, LerpClampsTAndLerpUnclampedDoesNot) {
    // The last row runs downwards: 10 + (-10 - 10) * 0.25 = 5.
    for (const TernaryCase c : {TernaryCase{0, 10, 0, 0}, TernaryCase{0, 10, 0.5f, 5}, TernaryCase{0, 10, 1, 10},
                                TernaryCase{0, 10, -1, 0}, TernaryCase{0, 10, 2, 10}, TernaryCase{10, -10, 0.25f, 5}}) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected) << "t " << c.c;
    }
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5.0f);
}

TEST(MathfTest, InverseLerp) {
    // The result is (c - a) / (b - a), held to 0..1. A reversed range works too: (12.5 - 20) / (10
    // - 20) = 0.75. For 25 in 10..20 the quotient 1.5 is cut to 1.
    for (const TernaryCase c : {TernaryCase{0, 10, 5, 0.5f}, TernaryCase{10, 20, 10, 0}, TernaryCase{10, 20, 25, 1},
                                TernaryCase{10, 20, 0, 0}, TernaryCase{20, 10, 12.5f, 0.75f},
                                // Degenerate range: defined as 0 instead of dividing by zero.
                                TernaryCase{3, 3, 3, 0}, TernaryCase{3, 3, 100, 0}}) {
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    // A step of 20 over a distance of 10 stops at the target, and when start and target coincide
    // the value stays put.
    for (const TernaryCase c : {TernaryCase{0, 10, 3, 3}, TernaryCase{0, 10, 10, 10}, TernaryCase{0, 10, 20, 10},
                                TernaryCase{10, 0, 3, 7}, TernaryCase{5, 5, 1, 5},
                                // A negative step moves away from the target.
                                TernaryCase{0, 10, -2, -2}}) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " -> " << c.b << " by " << c.c;
    }
}

TEST(MathfTest, ApproximatelyIsRelative) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // The allowed gap grows with the values: at a million, 0.5 passes and 2 does not. Near zero it
    // shrinks as well, so 1e-30 is not equal to 0.
    for (const Case c : {Case{1.0f, 1.0f, true}, Case{1.0f, 1.0000001f, true}, Case{1.0f, 1.0001f, false},
                         Case{0.0f, 0.0f, true}, Case{0.0f, -0.0f, true}, Case{0.0f, 1e-30f, false},
                         Case{1e6f, 1e6f + 0.5f, true}, Case{1e6f, 1e6f + 2.0f, false}, Case{-3.0f, 3.0f, false}}) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " " << c.a;
    }
}

TEST(MathfTest, RepeatWrapsIntoZeroToLength) {
    // Negative input wraps upwards, unlike std::fmod, which keeps the sign: -1 in length 3 gives
    // 2, not -1.
    for (const BinaryCase c : {BinaryCase{5, 3, 2}, BinaryCase{3, 3, 0}, BinaryCase{0, 3, 0}, BinaryCase{-1, 3, 2},
                               BinaryCase{-3, 3, 0}, BinaryCase{-4, 3, 2}, BinaryCase{7.5f, 2.5f, 0},
                               BinaryCase{-0.5f, 2, 1.5f}, BinaryCase{725, 360, 5}, BinaryCase{-90, 360, 270},
                               // Would round up to exactly 360; must stay below length.
                               BinaryCase{-1e-6f, 360, 0}}) {
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " mod " << c.b;
    }
    // The uneven step lands on many different offsets within the length. The bounds have no
    // tolerance, because a result equal to the length would break a caller that treats it as
    // excluded. ASSERT stops at the first failure instead of reporting thousands.
    for (float t = -1000.0f; t <= 1000.0f; t += 0.37f) {
        const float wrapped = Mathf::Repeat(t, 7.0f);
        ASSERT_GE(wrapped, 0.0f) << t;
        ASSERT_LT(wrapped, 7.0f) << t;
    }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    // The wave repeats every 2 * length. With length 2, an input of 3 is 1 past the top and comes
    // back down to 1; -1 is the same as 3 in a period of 4.
    for (const BinaryCase c : {BinaryCase{0, 2, 0}, BinaryCase{1, 2, 1}, BinaryCase{2, 2, 2}, BinaryCase{3, 2, 1},
                               BinaryCase{4, 2, 0}, BinaryCase{5, 2, 1}, BinaryCase{-1, 2, 1}, BinaryCase{-2, 2, 2},
                               BinaryCase{-3, 2, 1}, BinaryCase{2.5f, 2, 1.5f}}) {
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a << " within " << c.b;
    }
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so the answer has to come from a comparison and not
    // from the sign bit.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(-Mathf::Infinity), -1.0f);
}

TEST(MathfTest, DeltaAngleIsTheShortestWayAcross360) {
    // The result lies in (-180, 180]. A half turn either way is reported as +180, so 0 -> -180
    // gives 180, while 0 -> 181 becomes 181 - 360 = -179. Whole turns drop out: -350 -> 350 is
    // 700, which leaves -20.
    for (const BinaryCase c :
         {BinaryCase{10, 350, -20}, BinaryCase{350, 10, 20}, BinaryCase{0, 90, 90}, BinaryCase{90, 0, -90},
          BinaryCase{0, 180, 180}, BinaryCase{0, -180, 180}, BinaryCase{0, 181, -179}, BinaryCase{0, 540, 180},
          BinaryCase{720, 10, 10}, BinaryCase{-10, 10, 20}, BinaryCase{-350, 350, -20}, BinaryCase{45, 45, 0}}) {
        const float delta = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(delta, c.expected, 1e-4f) << c.a << " -> " << c.b;
        // Checked without tolerance, since the comparison above would accept a value slightly
        // outside the range.
        EXPECT_GT(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
}

TEST(MathfTest, LerpAngleGoesTheShortWay) {
    // The result is not wrapped back into 0..360. From 350 to 10 the short way is +20, so halfway
    // is 350 + 10 = 360, not 0. The factor is clamped as in Lerp.
    for (const TernaryCase c :
         {TernaryCase{350, 10, 0.5f, 360}, TernaryCase{10, 350, 0.5f, 0}, TernaryCase{0, 90, 0.5f, 45},
          TernaryCase{0, 90, 2, 90}, TernaryCase{0, 90, -1, 0}, TernaryCase{170, -170, 0.5f, 180}}) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " -> " << c.b << " at " << c.c;
    }
}

TEST(MathfTest, MoveTowardsAngleGoesTheShortWayAndLandsOnTarget) {
    // Within reach, the target number itself comes back: 350 towards 10 by 30 gives 10, not 370,
    // and 0 towards 720 gives 720 although the angles coincide. Otherwise the step is added
    // unwrapped. A negative step turns away from the target.
    for (const TernaryCase c :
         {TernaryCase{350, 10, 5, 355}, TernaryCase{10, 350, 5, 5}, TernaryCase{0, 90, 30, 30},
          TernaryCase{350, 10, 30, 10}, TernaryCase{0, 720, 5, 720}, TernaryCase{0, 90, -10, -10}}) {
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " -> " << c.b << " by " << c.c;
    }
}

TEST(MathfTest, SmoothStepEasesInAndOut) {
    // The factor is reshaped as t * t * (3 - 2 * t) after clamping. At 0.25 that is 0.0625 * 2.5 =
    // 0.15625, giving 1.5625 of 10; at 0.75 it is 0.84375, giving 18.4375 between 10 and 20.
    for (const TernaryCase c : {TernaryCase{0, 10, 0, 0}, TernaryCase{0, 10, 1, 10}, TernaryCase{0, 10, 0.5f, 5},
                                TernaryCase{0, 10, 0.25f, 1.5625f}, TernaryCase{0, 10, -1, 0},
                                TernaryCase{0, 10, 2, 10}, TernaryCase{10, 20, 0.75f, 18.4375f}}) {
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.c), c.expected) << "t " << c.c;
    }
}

TEST(MathfTest, IntegerConversionsRoundAndSaturate) {
    struct Case {
        float value;
        int round;
        int floor;
        int ceil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Casting a float outside the int range, or NaN, is undefined behaviour in C++, so these
    // inputs need defined results: the nearest int limit, and 0 for NaN.
    const Case cases[] = {
        {0.0f, 0, 0, 0},
        {-0.0f, 0, 0, 0},
        {2.4f, 2, 2, 3},
        {2.6f, 3, 2, 3},
        {-2.6f, -3, -3, -2},
        // Halves go to the even neighbour.
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {-2.5f, -2, -3, -2},
        {-3.5f, -4, -4, -3},
        {7.0f, 7, 7, 7},
        {1e10f, INT_MAX, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN, INT_MIN},
        {Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
        {Mathf::NegativeInfinity, INT_MIN, INT_MIN, INT_MIN},
        {nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
}

TEST(MathfTest, MinMaxAbs) {
    EXPECT_EQ(Mathf::Min(2.0f, -3.0f), -3.0f);
    EXPECT_EQ(Mathf::Max(2.0f, -3.0f), 2.0f);
    EXPECT_EQ(Mathf::Min(4, 9), 4);
    EXPECT_EQ(Mathf::Max(4, 9), 9);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(2.5f), 2.5f);
    // A plain comparison cannot show this, because -0.0f == 0.0f is true.
    EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace engine
