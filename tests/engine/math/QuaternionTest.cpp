#include "engine/math/Quaternion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"

namespace engine::test {
namespace {

// For rotated vectors of modest length. Tests that read angles back and rebuild the rotation allow
// 1e-4 instead, as the error passes through two conversions.
constexpr float VECTOR_TOLERANCE = 1e-5f;

// The range is half open: a full turn must read back as 0, never as 360. The limits are exact, so
// a tiny negative angle that rounds up to 360 when wrapped is caught.
void ExpectInDegreeRange(Vector3 euler) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(euler[i], 0.0f) << "component " << i;
        EXPECT_LT(euler[i], 360.0f) << "component " << i;
    }
}

// Difference of two angles in degrees, ignoring whole turns.
float WrappedDifference(float a, float b) {
    // The second candidate covers pairs on either side of 0: for 359.9995 and 0, d is 359.9995 and
    // 360 - d is 0.0005, which is the smaller.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
}

TEST(QuaternionTest, DefaultIsTheIdentity) {
    EXPECT_EQ(Quaternion{}, Quaternion::Identity());
    EXPECT_EQ(Quaternion::Identity(), (Quaternion{0, 0, 0, 1}));
    const Vector3 v{1.5f, -2.0f, 3.0f};
    EXPECT_EQ(Quaternion::Identity() * v, v);
}

// Rotation about world up by +90 degrees turns forward into right; the other
// axes follow the same right-hand rule.
TEST(QuaternionTest, AngleAxisRotatesByTheRightHandRule) {
    struct Case {
        float degrees;
        Vector3 axis;
        Vector3 input;
        Vector3 expected;
    };
    // The full turn has a half angle of 180 degrees, so its quaternion is close to the negated
    // identity, yet the vector must come back unchanged. In the last row y lies on the axis and
    // stays, while the z part of 3 moves to x.
    const Case cases[] = {
        {90.0f, Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {90.0f, Vector3::Up(), Vector3::Right(), Vector3::Back()},
        {-90.0f, Vector3::Up(), Vector3::Forward(), Vector3::Left()},
        {180.0f, Vector3::Up(), Vector3::Forward(), Vector3::Back()},
        {90.0f, Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {90.0f, Vector3::Right(), Vector3::Forward(), Vector3::Down()},
        {90.0f, Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {90.0f, Vector3::Forward(), Vector3::Up(), Vector3::Left()},
        // A third of a turn about the diagonal cycles the axes x -> y -> z.
        {120.0f, {1, 1, 1}, Vector3::Right(), Vector3::Up()},
        {120.0f, {1, 1, 1}, Vector3::Up(), Vector3::Forward()},
        // The axis length does not matter.
        {90.0f, {0, 5, 0}, Vector3::Forward(), Vector3::Right()},
        {360.0f, {0.3f, 0.4f, 0.5f}, {1, 2, 3}, {1, 2, 3}},
        // Lengths are kept.
        {90.0f, Vector3::Up(), {0, 2, 3}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
        EXPECT_THAT(q * c.input, IsNear(c.expected, VECTOR_TOLERANCE))
            << c.degrees << " degrees about " << ::testing::PrintToString(c.axis);
    }
}

TEST(QuaternionTest, AngleAxisWithZeroAxisIsIdentity) {
    // A zero axis has no direction and cannot be normalised, so the angle is ignored instead of
    // producing NaN.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
}

// a * b applies b first, then a.
TEST(QuaternionTest, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // pitch takes up to forward, then yaw takes forward to right.
    EXPECT_THAT((yaw * pitch) * Vector3::Up(), IsNear(Vector3::Right(), VECTOR_TOLERANCE));
    // The other order: yaw leaves up alone, pitch takes it to forward.
    EXPECT_THAT((pitch * yaw) * Vector3::Up(), IsNear(Vector3::Forward(), VECTOR_TOLERANCE));
}

TEST(QuaternionTest, ProductRotatesLikeApplyingEachInTurn) {
    const Quaternion rotations[] = {
        Quaternion::AngleAxis(30.0f, {1, 2, 3}),
        Quaternion::AngleAxis(-75.0f, Vector3::Up()),
        Quaternion::AngleAxis(170.0f, {-1, 0, 1}),
        Quaternion::Identity(),
    };
    const Vector3 v{0.5f, -1.0f, 2.0f};
    for (const Quaternion& a : rotations) {
        // Runs through all ordered pairs, including a rotation with itself and with the identity,
        // so a swapped operand order shows.
        for (const Quaternion& b : rotations) {
            EXPECT_THAT((a * b) * v, IsNear(a * (b * v), VECTOR_TOLERANCE));
            Quaternion accumulated = a;
            // The compound form multiplies on the right, so b is applied before what was
            // accumulated so far.
            accumulated *= b;
            EXPECT_EQ(accumulated, a * b);
        }
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 cases[] = {
        {0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {10, 20, 30}, {-45, 200, 300}, {90, 90, 0}, {170, -35, 725},
    };
    for (const Vector3 degrees : cases) {
        // Built from single-axis turns and read from right to left: z, then x, then y. Rows
        // outside 0..360 check that Euler does not need reduced angles.
        const Quaternion expected = Quaternion::AngleAxis(degrees.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(degrees.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(degrees.z, Vector3::Forward());
        EXPECT_THAT(Quaternion::Euler(degrees.x, degrees.y, degrees.z), IsSameRotation(expected, VECTOR_TOLERANCE))
            << ::testing::PrintToString(degrees);
        EXPECT_EQ(Quaternion::Euler(degrees), Quaternion::Euler(degrees.x, degrees.y, degrees.z));
    }
}

TEST(QuaternionTest, EulerOrderIsVisibleOnTheAxes) {
    // x first would tip forward down, and y then leaves down alone; z is last
    // to be undone, so it must be applied first.
    const Quaternion q = Quaternion::Euler(90.0f, 90.0f, 0.0f);
    // If y came first, forward would go to right and the turn about x would leave it there, so the
    // result tells the two orders apart.
    EXPECT_THAT(q * Vector3::Forward(), IsNear(Vector3::Down(), VECTOR_TOLERANCE));
    EXPECT_THAT(q * Vector3::Right(), IsNear(Vector3::Back(), VECTOR_TOLERANCE));
    // z (roll) before y (yaw): right rolls to up, and yaw leaves up alone.
    const Quaternion rollThenYaw = Quaternion::Euler(0.0f, 90.0f, 90.0f);
    // With yaw first, right would go to back, and a roll about forward would leave it there.
    EXPECT_THAT(rollThenYaw * Vector3::Right(), IsNear(Vector3::Up(), VECTOR_TOLERANCE));
}

// Angles already in the canonical ranges come back as the same numbers.
TEST(QuaternionTest, EulerAnglesReadsBackCanonicalAngles) {
    // Canonical means x below 90 or above 270, with y and z anywhere in 0..360. The rows with 89
    // and 271 stay one degree clear of gimbal lock, where y and z could no longer be told apart.
    const Vector3 cases[] = {
        {0, 0, 0},  {10, 20, 30}, {45, 200, 300}, {300, 10, 350}, {0, 359.5f, 0}, {30, 0, 0},
        {0, 0, 90}, {0, 180, 0},  {89, 45, 45},   {271, 100, 5},  {0.01f, 0, 0},  {5, 90, 180},
    };
    for (const Vector3 degrees : cases) {
        const Vector3 euler = Quaternion::Euler(degrees).EulerAngles();
        ExpectInDegreeRange(euler);
        for (int i = 0; i < 3; ++i) {
            // Compared around the circle, because an angle of 0 may read back as just under 360.
            EXPECT_LT(WrappedDifference(euler[i], degrees[i]), 1e-3f)
                << "component " << i << " of " << ::testing::PrintToString(degrees) << " read back as "
                << ::testing::PrintToString(euler);
        }
    }
}

// Outside the canonical ranges, and at gimbal lock (x = +-90) where only y + z
// or y - z is defined, any triple describing the same rotation will do.
TEST(QuaternionTest, EulerAnglesRoundTripsTheRotation) {
    // Another triple may come back for the same turn: (120, 0, 0) equals (60, 180, 180). At x = 90
    // only y - z counts, so (90, 30, 40) equals (90, 350, 0). The rows near 89.999 and -89.99
    // probe the switch into the gimbal lock case.
    const Vector3 cases[] = {
        {120, 0, 0},   {-30, -40, -50}, {180, 180, 180}, {400, 725, -370},  {90, 30, 0},         {90, 30, 40},
        {270, 10, 20}, {-90, 0, 45},    {90, -170, 80},  {89.999f, 10, 20}, {-89.99f, 200, 300},
    };
    for (const Vector3 degrees : cases) {
        const Quaternion q = Quaternion::Euler(degrees);
        const Vector3 euler = q.EulerAngles();
        ExpectInDegreeRange(euler);
        // The angles are turned back into a rotation and compared with the original, since the
        // numbers themselves may differ.
        EXPECT_THAT(Quaternion::Euler(euler), IsSameRotation(q, 1e-4f))
            << ::testing::PrintToString(degrees) << " read back as " << ::testing::PrintToString(euler);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripsAGridOfRotations) {
    // Covers 13 * 8 * 8 = 832 rotations, with both gimbal lock poles among them. The steps are
    // exact in float, so x really reaches 90. The first failure ends the test.
    for (float x = -90.0f; x <= 90.0f; x += 15.0f) {
        for (float y = -180.0f; y < 180.0f; y += 45.0f) {
            for (float z = -180.0f; z < 180.0f; z += 45.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 euler = q.EulerAngles();
                ExpectInDegreeRange(euler);
                ASSERT_THAT(Quaternion::Euler(euler), IsSameRotation(q, 1e-4f)) << x << ", " << y << ", " << z;
            }
        }
    }
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion rotations[] = {
        Quaternion::AngleAxis(30.0f, {1, 2, 3}),
        Quaternion::Euler(10, 250, -40),
        Quaternion::AngleAxis(180.0f, Vector3::Up()),
    };
    const Vector3 v{1, -2, 3};
    for (const Quaternion& q : rotations) {
        EXPECT_THAT(q * Quaternion::Inverse(q), IsSameRotation(Quaternion::Identity(), VECTOR_TOLERANCE));
        EXPECT_THAT(Quaternion::Inverse(q) * (q * v), IsNear(v, VECTOR_TOLERANCE));
    }
    // A scaled quaternion still has a true inverse.
    const Quaternion scaled{0.0f, 2.0f, 0.0f, 2.0f};
    // The inverse has to divide by the squared length, 8 here: (0, -0.25, 0, 0.25). Then w is 2 *
    // 0.25 + 2 * 0.25 = 1. Flipping the signs of x, y and z alone would give 8.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
    // A squared length of 0 cannot be divided by, so the identity is returned.
    EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
}

TEST(QuaternionTest, AngleMeasuresTheRelativeRotation) {
    struct Case {
        float degrees;
        Vector3 axis;
        float expected;
        float tolerance;
    };
    // The small angles are the hard ones. For 0.01 degrees the cosine of the half angle rounds to
    // 1 in float, so an arc cosine of the dot product would report 0. The first row has no
    // tolerance: equal rotations must measure exactly 0.
    const Case cases[] = {
        {0.0f, Vector3::Up(), 0.0f, 0.0f},
        {0.01f, Vector3::Up(), 0.01f, 1e-5f},
        {1.0f, {1, 1, 0}, 1.0f, 1e-4f},
        {45.0f, Vector3::Right(), 45.0f, 1e-4f},
        {90.0f, {1, 2, 3}, 90.0f, 1e-4f},
        {179.0f, Vector3::Forward(), 179.0f, 1e-3f},
        {180.0f, Vector3::Up(), 180.0f, 1e-3f},
        // The short way round: a 270 turn is 90 the other way.
        {270.0f, Vector3::Up(), 90.0f, 1e-3f},
    };
    const Quaternion base = Quaternion::Euler(20, 30, 40);
    for (const Case& c : cases) {
        // The extra turn is applied after base, so the rotation between the two is that turn,
        // whatever base is.
        const Quaternion turned = Quaternion::AngleAxis(c.degrees, c.axis) * base;
        EXPECT_NEAR(Quaternion::Angle(base, turned), c.expected, c.tolerance) << c.degrees;
        EXPECT_NEAR(Quaternion::Angle(turned, base), c.expected, c.tolerance) << c.degrees;
    }
    // q and -q are the same rotation.
    const Quaternion negated{-base.x, -base.y, -base.z, -base.w};
    // The dot product is about -1 here, so its sign has to be ignored; otherwise the angle would
    // come out as a full turn.
    EXPECT_NEAR(Quaternion::Angle(base, negated), 0.0f, 1e-3f);
}

TEST(QuaternionTest, DotOfUnitQuaternions) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // 5 + 12 + 21 + 32 = 70. The inputs are not unit length, and Dot must not normalise them.
    EXPECT_FLOAT_EQ(Quaternion::Dot({1, 2, 3, 4}, {5, 6, 7, 8}), 70.0f);
}

TEST(QuaternionTest, SlerpTurnsAtConstantSpeedAndClampsT) {
    const Quaternion from = Quaternion::Euler(0, 10, 0);
    const Quaternion to = Quaternion::Euler(0, 130, 0);
    struct Case {
        float t;
        float yaw;
    };
    // The yaws are 120 degrees apart, so a quarter of the way is 10 + 30 = 40. Factors outside
    // 0..1 stop at the ends.
    for (const Case c : {Case{0.0f, 10.0f}, Case{0.25f, 40.0f}, Case{0.5f, 70.0f}, Case{1.0f, 130.0f},
                         Case{-1.0f, 10.0f}, Case{2.0f, 130.0f}}) {
        EXPECT_THAT(Quaternion::Slerp(from, to, c.t), IsSameRotation(Quaternion::Euler(0, c.yaw, 0), VECTOR_TOLERANCE))
            << "t " << c.t;
    }
    // Past the end the turn goes on at the same rate: 10 + 120 * 1.5 = 190, and below 10 - 60 =
    // -50.
    EXPECT_THAT(Quaternion::SlerpUnclamped(from, to, 1.5f),
                IsSameRotation(Quaternion::Euler(0, 190, 0), VECTOR_TOLERANCE));
    EXPECT_THAT(Quaternion::SlerpUnclamped(from, to, -0.5f),
                IsSameRotation(Quaternion::Euler(0, -50, 0), VECTOR_TOLERANCE));
}

TEST(QuaternionTest, InterpolationTakesTheShortWayRound) {
    // 10 and 350 degrees are 20 apart across 0, not 340 apart across 180.
    const Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::Up());
    const Quaternion b = Quaternion::AngleAxis(350.0f, Vector3::Up());
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    // The half angles are 5 and 175 degrees, so a and b have a negative dot product while a and
    // negatedB have a positive one. Blending without flipping a sign in the first case would take
    // the long way.
    for (const Quaternion& target : {b, negatedB}) {
        EXPECT_THAT(Quaternion::Slerp(a, target, 0.5f), IsSameRotation(Quaternion::Identity(), VECTOR_TOLERANCE));
        EXPECT_THAT(Quaternion::Lerp(a, target, 0.5f), IsSameRotation(Quaternion::Identity(), VECTOR_TOLERANCE));
    }
}

TEST(QuaternionTest, LerpStaysUnitLengthAndHitsTheEnds) {
    const Quaternion from = Quaternion::Euler(10, 20, 30);
    const Quaternion to = Quaternion::Euler(-60, 90, 5);
    for (const float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        const Quaternion q = Quaternion::Lerp(from, to, t);
        // Blending the four components cuts through the inside of the unit sphere, so the result
        // has to be rescaled to stay a rotation.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f) << "t " << t;
    }
    EXPECT_THAT(Quaternion::Lerp(from, to, 0.0f), IsSameRotation(from, VECTOR_TOLERANCE));
    EXPECT_THAT(Quaternion::Lerp(from, to, 1.0f), IsSameRotation(to, VECTOR_TOLERANCE));
    EXPECT_THAT(Quaternion::Lerp(from, to, 5.0f), IsSameRotation(to, VECTOR_TOLERANCE));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostMaxDegrees) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    struct Case {
        float maxDegrees;
        float expectedYaw;
    };
    // The full distance is 100 degrees, so 99 still falls short of it. A negative limit turns away
    // from the target, as in Mathf::MoveTowards.
    for (const Case c : {Case{10.0f, 10.0f}, Case{99.0f, 99.0f}, Case{-20.0f, -20.0f}, Case{0.0f, 0.0f}}) {
        EXPECT_THAT(Quaternion::RotateTowards(from, to, c.maxDegrees),
                    IsSameRotation(Quaternion::Euler(0, c.expectedYaw, 0), VECTOR_TOLERANCE))
            << "max " << c.maxDegrees;
    }
    // Within reach it lands exactly on the target.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100.5f), to);
    // Compared exactly, not by rotation, since the target itself is expected back. The next line
    // has a distance of 0, where a step divided by the distance would be undefined.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 1000.0f), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(QuaternionTest, LookRotationPointsForwardWithUpKeptUp) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Neither vector has to be unit length, and up need not be perpendicular to forward. The last
    // row uses left as up, which adds a roll of 90 degrees.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()},   {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},      {{1, 1, 1}, Vector3::Up()},
        {{0, -3, 1}, Vector3::Up()},           {{2, 0, 0}, {0, 1, 1}},
        {Vector3::Forward(), Vector3::Left()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // The two rotated axes fix the whole rotation: forward gives the direction and up gives
        // the roll around it.
        const Vector3 lookedForward = q * Vector3::Forward();
        const Vector3 lookedUp = q * Vector3::Up();
        EXPECT_THAT(lookedForward, IsNear(c.forward.Normalized(), VECTOR_TOLERANCE))
            << ::testing::PrintToString(c.forward);
        // Local up is the requested up with its forward part removed.
        EXPECT_THAT(lookedUp, IsNear(Vector3::ProjectOnPlane(c.up, lookedForward).Normalized(), VECTOR_TOLERANCE))
            << ::testing::PrintToString(c.forward);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    }
    // Without a second argument the result matches world up being kept up.
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Right()),
                IsSameRotation(Quaternion::AngleAxis(90.0f, Vector3::Up()), VECTOR_TOLERANCE));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Forward()), IsSameRotation(Quaternion::Identity(), VECTOR_TOLERANCE));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    // A zero vector gives no direction to look in.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Looking straight along up still points forward where asked.
    for (const Vector3 forward : {Vector3::Up(), Vector3::Down(), Vector3{0, 4, 0}}) {
        // Up is parallel to forward here and cannot settle the roll, so only the direction is
        // tested.
        EXPECT_THAT(Quaternion::LookRotation(forward) * Vector3::Forward(),
                    IsNear(forward.Normalized(), VECTOR_TOLERANCE));
    }
}

TEST(QuaternionTest, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The vectors differ in length, and only their directions matter. For equal or opposite
    // directions the cross product is zero and gives no axis: equal ones need no turn, opposite
    // ones need an axis chosen some other way.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), {1, 1, 0}},
        {{3, 0, 0}, {0, 0, -0.5f}},
        {{1, 2, 3}, {-3, 1, 0.5f}},
        {Vector3::Right(), Vector3::Right()},
        // Opposite directions: a half turn about some perpendicular axis.
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},
        {{1, 1, 1}, {-2, -2, -2}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_THAT(q * c.from.Normalized(), IsNear(c.to.Normalized(), 1e-5f))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
        // Many rotations carry one direction to another. The shortest one turns by exactly the
        // angle between them, so this rules out any added twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction to turn from.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, NormalizedRescalesAndZeroGivesIdentity) {
    const Quaternion q = Quaternion::AngleAxis(40.0f, {1, -1, 2});
    const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    const Quaternion unit = scaled.Normalized();
    // Dividing by the length keeps the signs, so the components return to those of q and not to
    // their negatives.
    EXPECT_NEAR(Quaternion::Dot(unit, unit), 1.0f, 1e-6f);
    EXPECT_NEAR(unit.x, q.x, 1e-6f);
    EXPECT_NEAR(unit.w, q.w, 1e-6f);
    // A length of 0 cannot be divided by, and the fallback has to be a valid rotation.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).Normalized(), Quaternion::Identity());
}

}  // namespace
}  // namespace engine::test
