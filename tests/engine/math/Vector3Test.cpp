#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "support/MathTestSupport.h"
#include "support/VectorContractTests.h"

namespace engine::test {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Vector3Test, VectorContractTest, Vector3);

// 1*4 + 2*5 + 3*6 = 32. These checks run at compile time, so losing constexpr on these operations
// stops the build instead of failing a test.
static_assert(Vector3::Dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}) == 32.0f, "Dot is usable in constant expressions");
static_assert(Vector3{1, 2, 3} + Vector3{1, 1, 1} == Vector3{2, 3, 4});

TEST(Vector3Test, DirectionsFollowTheGameAxes) {
    struct Case {
        const char* name;
        Vector3 actual;
        Vector3 expected;
    };
    for (const Case& c : {
             Case{"Up", Vector3::Up(), {0, 1, 0}},
             Case{"Down", Vector3::Down(), {0, -1, 0}},
             Case{"Right", Vector3::Right(), {1, 0, 0}},
             Case{"Left", Vector3::Left(), {-1, 0, 0}},
             Case{"Forward", Vector3::Forward(), {0, 0, 1}},
             Case{"Back", Vector3::Back(), {0, 0, -1}},
         }) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(Vector3Test, CrossIsRightHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    // Swapping the operands of the first check flips the sign of the result.
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(Vector3Test, CrossIsPerpendicularAndAnticommutative) {
    const Vector3 a{1.5f, -2.0f, 0.25f};
    const Vector3 b{-3.0f, 0.5f, 4.0f};
    const Vector3 c = Vector3::Cross(a, b);
    // Here c is (-8.125, -6.75, -5.25), and its dot product with a is -12.1875 + 13.5 - 1.3125 =
    // 0.
    EXPECT_NEAR(Vector3::Dot(c, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(c, b), 0.0f, 1e-5f);
    EXPECT_EQ(Vector3::Cross(b, a), -c);
    EXPECT_EQ(Vector3::Cross(a, a), Vector3::Zero());
}

TEST(Vector3Test, AngleIsUnsignedDegreesAndAccurateAtTheExtremes) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
        float tolerance;
    };
    // A tolerance of 0 demands an exact result. It is used for identical vectors and for a zero
    // vector, which has no direction and must give 0 in either position.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), 90.0f, 1e-4f},
        {Vector3::Up(), Vector3::Right(), 90.0f, 1e-4f},
        {Vector3::Right(), Vector3::Left(), 180.0f, 1e-4f},
        {Vector3::Forward(), Vector3::Forward(), 0.0f, 0.0f},
        {{2, 0, 0}, {5, 5, 0}, 45.0f, 1e-4f},
        {{1, 1, 1}, {-1, -1, -1}, 180.0f, 1e-4f},
        // 0.01 degrees apart: acos of the dot product would say 0 here.
        {{1, 0, 0}, {1, 0.000174533f, 0}, 0.01f, 1e-5f},
        {Vector3::Zero(), Vector3::Up(), 0.0f, 0.0f},
        {Vector3::Up(), Vector3::Zero(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, c.tolerance)
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
    }
}

// The sign must agree with the quaternion convention: rotating from by
// SignedAngle(from, to, axis) about axis lands on the direction of to.
TEST(Vector3Test, SignedAngleAgreesWithRotationAboutTheAxis) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float degrees;
    };
    // The last case has an axis of length 3 and inputs that are not unit length. Its cross product
    // is (0, -2, 0), which points against the axis, hence -90.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90.0f},
        {Vector3::Right(), Vector3::Forward(), Vector3::Up(), -90.0f},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90.0f},
        {Vector3::Right(), Vector3::Up(), Vector3::Back(), -90.0f},
        {{1, 0, 1}, {-1, 0, 1}, {0, 3, 0}, -90.0f},
    };
    for (const Case& c : cases) {
        const float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(angle, c.degrees, 1e-4f);
        const Vector3 turned = Quaternion::AngleAxis(angle, c.axis) * c.from;
        // Rotation keeps the length of from, which may differ from that of to, so only directions
        // are compared.
        EXPECT_THAT(turned.Normalized(), IsNear(c.to.Normalized(), 1e-5f));
    }
}

TEST(Vector3Test, ReflectMirrorsOffThePlane) {
    const Vector3 normal = Vector3::Up();
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, normal), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::Reflect({0, -3, 2}, normal), (Vector3{0, 3, 2}));
    // Moving along the surface is unaffected.
    EXPECT_EQ(Vector3::Reflect({2, 0, 1}, normal), (Vector3{2, 0, 1}));
    // With n = (0.707, 0.707, 0), Left has a dot product of -0.707 with n. Taking away twice that
    // along n gives (-1 + 1, 0 + 1, 0), which is Up.
    const Vector3 slope = Vector3{1, 1, 0}.Normalized();
    EXPECT_THAT(Vector3::Reflect(Vector3::Left(), slope), IsNear(Vector3::Up(), 1e-6f));
}

TEST(Vector3Test, ProjectOnPlaneRemovesTheNormalComponent) {
    const Vector3 v{3, 4, 5};
    // The normal has length 10, yet only its direction may count: the y component goes and x and z
    // stay.
    EXPECT_THAT(Vector3::ProjectOnPlane(v, {0, 10, 0}), IsNear(Vector3{3, 0, 5}, 1e-5f));
    const Vector3 tilted{1, 2, -1};
    // v has a dot product of 6 with tilted, whose squared length is also 6, so one whole tilted is
    // removed. That leaves (2, 2, 6), and 2 + 4 - 6 = 0.
    EXPECT_NEAR(Vector3::Dot(Vector3::ProjectOnPlane(v, tilted), tilted), 0.0f, 1e-5f);
    // A zero normal defines no plane, so v must come back unchanged instead of turning into NaN.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
}

}  // namespace
}  // namespace engine::test
