#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"

namespace engine::test {
namespace {

// Absorbs float rounding in results that involve trigonometry or chained products. The inverse and
// frustum checks use wider limits of their own.
constexpr float TOLERANCE = 1e-5f;

// Divides clip coordinates by w: normalised device coordinates.
Vector3 ToNdc(Vector4 clip) {
    // Needs a nonzero w. A negative w, as for a point behind the camera, would also mirror x and
    // y, so the tests read its sign before trusting a divided position.
    return Vector3{clip.x, clip.y, clip.z} / clip.w;
}

TEST(Matrix4x4Test, DefaultIsZeroAndIdentityLeavesPointsAlone) {
    // Binding the loop to a data member of the temporary keeps the whole matrix alive until the
    // loop ends.
    for (const float element : Matrix4x4{}.elements) {
        EXPECT_EQ(element, 0.0f);
    }
    const Matrix4x4 identity = Matrix4x4::Identity();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(identity(row, col), row == col ? 1.0f : 0.0f);
        }
    }
    const Vector3 p{1, -2, 3};
    EXPECT_EQ(identity.MultiplyPoint(p), p);
    EXPECT_EQ(identity.MultiplyPoint3x4(p), p);
    EXPECT_EQ(identity.MultiplyVector(p), p);
}

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    Matrix4x4 m;
    m(1, 3) = 7.0f;  // row 1, column 3
    // The index is column * 4 + row. The translation is column 3, so it occupies elements 12 to
    // 14.
    EXPECT_EQ(m.Data()[3 * 4 + 1], 7.0f);
    const Matrix4x4 translation = Matrix4x4::Translate({4, 5, 6});
    EXPECT_EQ(translation.Data()[12], 4.0f);
    EXPECT_EQ(translation.Data()[13], 5.0f);
    EXPECT_EQ(translation.Data()[14], 6.0f);
    EXPECT_EQ(translation.GetColumn(3), (Vector4{4, 5, 6, 1}));
    EXPECT_EQ(translation.GetRow(0), (Vector4{1, 0, 0, 4}));
}

TEST(Matrix4x4Test, TranslateRotateAndScaleActOnPointsAndVectors) {
    const Vector3 p{1, 2, 3};
    EXPECT_EQ(Matrix4x4::Translate({10, 20, 30}).MultiplyPoint3x4(p), (Vector3{11, 22, 33}));
    // A direction is multiplied as if its w were 0, which removes the translation column.
    EXPECT_EQ(Matrix4x4::Translate({10, 20, 30}).MultiplyVector(p), p) << "directions ignore translation";
    EXPECT_EQ(Matrix4x4::Scale({2, -1, 0.5f}).MultiplyPoint3x4(p), (Vector3{2, -2, 1.5f}));
    for (const Quaternion& q : {Quaternion::AngleAxis(90.0f, Vector3::Up()), Quaternion::Euler(10, 200, -35),
                                Quaternion::AngleAxis(180, {1, 1, 0})}) {
        // The quaternion's own rotation serves as the reference, so the matrix form has to agree
        // with it in both handedness and direction.
        EXPECT_THAT(Matrix4x4::Rotate(q).MultiplyVector(p), IsNear(q * p, TOLERANCE));
    }
    EXPECT_THAT(Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::Up())).MultiplyVector(Vector3::Forward()),
                IsNear(Vector3::Right(), TOLERANCE));
}

// A scene object's local-to-parent matrix scales, then rotates, then
// translates.
TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s;
    };
    // The scales are uneven in the last two rows, so scaling after rotating would give another
    // matrix. The last row also mirrors y.
    const Case cases[] = {
        {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
        {{5, -2, 1}, Quaternion::AngleAxis(90.0f, Vector3::Up()), {1, 1, 1}},
        {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4}},
        {{-4, 0, 9}, Quaternion::AngleAxis(-120.0f, {1, -1, 2}), {1, -1, 0.25f}},
    };
    // The origin shows the translation alone, as scale and rotation leave it in place.
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, -2, 0.5f}};
    for (const Case& c : cases) {
        const Matrix4x4 trs = Matrix4x4::TRS(c.t, c.r, c.s);
        EXPECT_THAT(
            trs, IsMatrixNear(Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(c.r) * Matrix4x4::Scale(c.s), TOLERANCE));
        for (const Vector3 p : points) {
            const Vector3 expected = c.t + c.r * Vector3::Scale(c.s, p);
            EXPECT_THAT(trs.MultiplyPoint3x4(p), IsNear(expected, TOLERANCE));
            // The bottom row of such a matrix is 0, 0, 0, 1, so w stays 1 and the dividing form
            // must agree with the 3x4 form.
            EXPECT_THAT(trs.MultiplyPoint(p), IsNear(expected, TOLERANCE));
        }
    }
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::Up()));
    const Vector3 p = Vector3::Forward();
    // Turn first: forward -> right, then move along x.
    EXPECT_THAT((move * turn).MultiplyPoint3x4(p), IsNear(Vector3{11, 0, 0}, TOLERANCE));
    // Move first: (10, 0, 1), then turn it about up.
    EXPECT_THAT((turn * move).MultiplyPoint3x4(p), IsNear(Vector3{1, 0, -10}, TOLERANCE));
    const Vector4 v{1, 2, 3, 1};
    // Multiplying the matrices first or applying them one after another must agree. With w = 1 the
    // translation takes part.
    EXPECT_THAT((move * turn) * v, IsNear(move * (turn * v), TOLERANCE));
}

TEST(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
    Matrix4x4 general;
    // Listed column by column, so the bottom row is 0.5, 0, 1, 3. An inverse that assumes a bottom
    // row of 0, 0, 0, 1 would fail here.
    general.elements = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0, 2, 4, 1, 1, 0, -2, 3};
    const Matrix4x4 cases[] = {
        Matrix4x4::Identity(),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4}),
        Matrix4x4::TRS({-5, 0, 7}, Quaternion::AngleAxis(170, {0, 1, 1}), {0.5f, 0.5f, 8}),
        Matrix4x4::PerspectiveLH(60.0f, 16.0f / 9.0f, 0.3f, 100.0f),
        Matrix4x4::OrthoLH(5.0f, 1.5f, -1.0f, 50.0f),
        general,
    };
    for (const Matrix4x4& m : cases) {
        const Matrix4x4 inverse = m.Inverse();
        // Tested from both sides, and the matrix is printed because the loop index is not
        // available to name the case.
        EXPECT_THAT(m * inverse, IsMatrixNear(Matrix4x4::Identity(), 1e-4f)) << ::testing::PrintToString(m);
        EXPECT_THAT(inverse * m, IsMatrixNear(Matrix4x4::Identity(), 1e-4f)) << ::testing::PrintToString(m);
    }
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4});
    const Vector3 p{-3, 0.5f, 2};
    EXPECT_THAT(trs.Inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), IsNear(p, 1e-4f));
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
    // A zero scale flattens y, so the determinant is 0 and no inverse exists. The result is the
    // zero matrix, not infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4{});
    EXPECT_EQ(Matrix4x4{}.Inverse(), Matrix4x4{});
}

TEST(Matrix4x4Test, TransposeAndDeterminant) {
    Matrix4x4 m;
    // Sixteen different values, so any misplaced element shows.
    for (int i = 0; i < 16; ++i) {
        m.elements[static_cast<std::size_t>(i)] = static_cast<float>(i);
    }
    const Matrix4x4 t = m.Transpose();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(t(row, col), m(col, row));
        }
    }
    EXPECT_EQ(t.Transpose(), m);
    // A rotation's transpose is its inverse.
    const Matrix4x4 rotation = Matrix4x4::Rotate(Quaternion::Euler(20, 70, -10));
    EXPECT_THAT(rotation.Transpose(), IsMatrixNear(rotation.Inverse(), TOLERANCE));
    // The determinant is the factor by which volume grows: 2 * 3 * 4 = 24. A pure rotation keeps
    // volume, hence 1 below.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
    EXPECT_NEAR(rotation.Determinant(), 1.0f, TOLERANCE);
}

TEST(Matrix4x4Test, MultiplyPointDividesByWAndThe3x4FormDoesNot) {
    Matrix4x4 projective = Matrix4x4::Identity();
    projective(3, 2) = 1.0f;  // w = z
    projective(3, 3) = 0.0f;
    const Vector3 p{2, 4, 2};
    // With w taken from z, w is 2 and (2, 4, 2) becomes (1, 2, 1). The 3x4 form skips the bottom
    // row and returns the point unchanged.
    EXPECT_EQ(projective.MultiplyPoint(p), (Vector3{1, 2, 1}));
    EXPECT_EQ(projective.MultiplyPoint3x4(p), p);
}

// The camera stands at negative z looking along +z and sees +x to the right
// and +y up; in view space that is the camera looking along +z.
TEST(Matrix4x4Test, LookAtLHMapsTheWorldIntoLeftHandedViewSpace) {
    struct Case {
        Vector3 eye;
        Vector3 target;
        Vector3 up;
        Vector3 world;
        Vector3 view;
    };
    // View z is the distance along the viewing direction. In the third row the offset from the eye
    // is (6, 1, 0) - (5, 2, -3) = (1, -1, 3), and no turn is needed. Looking straight down takes
    // forward as up, because the usual up would be parallel to the view and leave the roll
    // undefined.
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, Vector3::Up(), {0, 0, 0}, {0, 0, 10}},
        {{0, 0, -10}, {0, 0, 0}, Vector3::Up(), {2, 3, 0}, {2, 3, 10}},
        {{5, 2, -3}, {5, 2, 10}, Vector3::Up(), {6, 1, 0}, {1, -1, 3}},
        // Looking along -x: world +z is on the right.
        {{10, 0, 0}, {0, 0, 0}, Vector3::Up(), {0, 0, 1}, {1, 0, 10}},
        // Looking straight down with +z as screen up.
        {{0, 5, 0}, {0, 0, 0}, Vector3::Forward(), {1, 0, 2}, {1, 2, 5}},
    };
    for (const Case& c : cases) {
        const Matrix4x4 view = Matrix4x4::LookAtLH(c.eye, c.target, c.up);
        EXPECT_THAT(view.MultiplyPoint3x4(c.world), IsNear(c.view, TOLERANCE))
            << "eye " << ::testing::PrintToString(c.eye) << " world " << ::testing::PrintToString(c.world);
    }
}

TEST(Matrix4x4Test, PerspectiveLHPutsVisiblePointsInFrontWithPositiveW) {
    const Matrix4x4 view = Matrix4x4::LookAtLH({0, 0, -10}, {0, 0, 0}, Vector3::Up());
    const Matrix4x4 projection = Matrix4x4::PerspectiveLH(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    // The view is on the right, so world points enter camera space before they are projected.
    const Matrix4x4 viewProjection = projection * view;

    const Vector4 right = viewProjection * Vector4::Point({1, 0, 0});
    EXPECT_GT(right.w, 0.0f);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(right.y, 0.0f, TOLERANCE);
    const Vector4 above = viewProjection * Vector4::Point({0, 1, 0});
    EXPECT_GT(above.w, 0.0f);
    EXPECT_GT(above.y, 0.0f);
    const Vector4 centre = viewProjection * Vector4::Point({0, 0, 0});
    EXPECT_NEAR(centre.w, 10.0f, TOLERANCE) << "w is the view depth";
    // The z of the expected value is taken from the result itself, so this tests that x and y are
    // centred.
    EXPECT_THAT(ToNdc(centre), IsNear(Vector3{0, 0, ToNdc(centre).z}, TOLERANCE));
    // The camera is at z = -10, so this point has view depth -10 and w takes that sign.
    const Vector4 behind = viewProjection * Vector4::Point({0, 0, -20});
    EXPECT_LT(behind.w, 0.0f);
}

TEST(Matrix4x4Test, PerspectiveLHMapsTheFrustumToTheUnitCube) {
    struct Case {
        float fovY;
        float aspect;
        float nearPlane;
        float farPlane;
    };
    const Case cases[] = {
        {60.0f, 16.0f / 9.0f, 0.3f, 100.0f},
        {90.0f, 1.0f, 1.0f, 10.0f},
        {30.0f, 0.5f, 0.01f, 1000.0f},
    };
    for (const Case& c : cases) {
        const Matrix4x4 p = Matrix4x4::PerspectiveLH(c.fovY, c.aspect, c.nearPlane, c.farPlane);
        // The visible half height at a depth is depth * tan(fovY / 2). For 90 degrees with planes
        // 1 and 10, the depth is 5.5, the tangent is 1, and the corner (5.5, 5.5, 5.5) must land
        // on x = y = 1.
        const float depth = (c.nearPlane + c.farPlane) * 0.5f;
        const float halfHeight = depth * std::tan(c.fovY * 0.5f * Mathf::Deg2Rad);
        const float halfWidth = halfHeight * c.aspect;
        // Top-right corner of the view at mid depth, then the near and far planes.
        const Vector3 corner = ToNdc(p * Vector4::Point({halfWidth, halfHeight, depth}));
        EXPECT_NEAR(corner.x, 1.0f, 1e-4f) << c.fovY;
        EXPECT_NEAR(corner.y, 1.0f, 1e-4f) << c.fovY;
        // Depth runs from -1 at the near plane to 1 at the far plane, not from 0 to 1.
        EXPECT_NEAR(ToNdc(p * Vector4::Point({0, 0, c.nearPlane})).z, -1.0f, 1e-4f);
        EXPECT_NEAR(ToNdc(p * Vector4::Point({0, 0, c.farPlane})).z, 1.0f, 1e-3f);
    }
}

TEST(Matrix4x4Test, OrthoLHSizeIsHalfTheViewHeight) {
    const float size = 5.0f;
    const float aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::OrthoLH(size, aspect, 0.5f, 20.0f);
    // A size of 5 with aspect 2 gives a view 10 high and 20 wide, so (10, 5) is the top-right
    // corner at any depth.
    const Vector4 corner = p * Vector4::Point({size * aspect, size, 3.0f});
    // With w fixed at 1 there is no perspective, and the clip coordinates can be compared directly
    // without ToNdc.
    EXPECT_FLOAT_EQ(corner.w, 1.0f);
    EXPECT_NEAR(corner.x, 1.0f, TOLERANCE);
    EXPECT_NEAR(corner.y, 1.0f, TOLERANCE);
    EXPECT_NEAR((p * Vector4::Point({-size * aspect, -size, 3.0f})).x, -1.0f, TOLERANCE);
    EXPECT_NEAR((p * Vector4::Point({0, 0, 0.5f})).z, -1.0f, TOLERANCE);
    EXPECT_NEAR((p * Vector4::Point({0, 0, 20.0f})).z, 1.0f, TOLERANCE);
    // The camera looks along +z: right stays right and up stays up.
    EXPECT_GT((p * Vector4::Point({1, 0, 3})).x, 0.0f);
    EXPECT_GT((p * Vector4::Point({0, 1, 3})).y, 0.0f);
}

}  // namespace
}  // namespace engine::test
