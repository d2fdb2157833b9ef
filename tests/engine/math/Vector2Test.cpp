#include "engine/math/Vector2.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"
#include "support/VectorContractTests.h"

namespace engine::test {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Vector2Test, VectorContractTest, Vector2);

TEST(Vector2Test, DirectionsFollowTheScreenAxes) {
    EXPECT_EQ(Vector2::Up(), (Vector2{0, 1}));
    EXPECT_EQ(Vector2::Down(), (Vector2{0, -1}));
    EXPECT_EQ(Vector2::Right(), (Vector2{1, 0}));
    EXPECT_EQ(Vector2::Left(), (Vector2{-1, 0}));
}

TEST(Vector2Test, ConvertsToVector3WithZeroZAndBackDroppingZ) {
    const Vector3 widened = Vector2{1.5f, -2.0f};
    EXPECT_EQ(widened, (Vector3{1.5f, -2.0f, 0.0f}));
    EXPECT_EQ(static_cast<Vector2>(Vector3{4.0f, 5.0f, 6.0f}), (Vector2{4.0f, 5.0f}));
    // Mixed arithmetic widens, it does not silently drop z.
    const Vector3 sum = Vector2{1.0f, 1.0f} + Vector3{0.0f, 0.0f, 3.0f};
    EXPECT_EQ(sum, (Vector3{1.0f, 1.0f, 3.0f}));
}

TEST(Vector2Test, SignedAngleIsPositiveCounterClockwise) {
    struct Case {
        Vector2 from;
        Vector2 to;
        float signedDegrees;
    };
    // From (-1, 0) to (0, -2) the cross product is (-1)(-2) - 0 = 2, which is positive, hence +90;
    // length plays no part. The last case is 0.01 degrees written in radians, small enough to
    // expose an acos-based angle.
    const Case cases[] = {
        {Vector2::Right(), Vector2::Up(), 90.0f},
        {Vector2::Up(), Vector2::Right(), -90.0f},
        {{1, 0}, {1, 1}, 45.0f},
        {{1, 0}, {1, -1}, -45.0f},
        {{-1, 0}, {0, -2}, 90.0f},
        {{2, 2}, {2, 2}, 0.0f},
        {{1, 0}, {1, 0.000174533f}, 0.01f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedDegrees, 1e-4f)
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-4f);
    }
    // Opposite vectors are half a turn apart either way round, so either sign is accepted.
    EXPECT_NEAR(std::fabs(Vector2::SignedAngle({1, 0}, {-1, 0})), 180.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 rather than NaN.
    EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
}

TEST(Vector2Test, PerpendicularTurnsCounterClockwise) {
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Up()), Vector2::Left());
    const Vector2 v{3, -7};
    // The perpendicular of (3, -7) is (7, 3), and 21 - 21 cancels exactly.
    EXPECT_EQ(Vector2::Dot(Vector2::Perpendicular(v), v), 0.0f);
    EXPECT_NEAR(Vector2::SignedAngle(v, Vector2::Perpendicular(v)), 90.0f, 1e-4f);
}

TEST(Vector2Test, ReflectBouncesOffTheGround) {
    EXPECT_EQ(Vector2::Reflect({2, -3}, Vector2::Up()), (Vector2{2, 3}));
    EXPECT_EQ(Vector2::Reflect({-1, 0}, Vector2::Right()), (Vector2{1, 0}));
}

}  // namespace
}  // namespace engine::test
