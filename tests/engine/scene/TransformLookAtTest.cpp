/*
 * Checks the rotation that Transform::LookAt leaves behind. A table of cases tests the general
 * rule through the forward, right and up axes, and single tests cover a known angle, a target
 * straight along the up axis, a turned and scaled parent, and a target at the transform's own
 * position. MakeTransform starts from a rotation that is not the identity, so the result must not
 * depend on the earlier facing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/MathTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::test::IsNear;
using engine::test::IsSameRotation;

constexpr float EPSILON = 1e-4f;

// One row of the table. `worldUp` need not have unit length, but it must not be parallel to the
// line from `from` to `target`: up would then be square to it, and the check that up leans towards
// it would fail.
struct LookAtCase {
    std::string name;
    Vector3 from;
    Vector3 target;
    Vector3 worldUp;
};

class TransformLookAtTest : public ::testing::TestWithParam<LookAtCase> {
protected:
    Transform& MakeTransform(const Vector3& position) {
        Transform& transform = GameObject::Create("Looker").GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(Quaternion::Euler(10, 20, 30));  // whatever it faced before
        return transform;
    }

    engine::Engine engine{{.headless = true}};
};

// Forward points at the target; up leans towards worldUp as far as forward allows, so right is
// square to worldUp and up is on its side.
TEST_P(TransformLookAtTest, ForwardPointsAtTheTargetWithUpKept) {
    const LookAtCase& c = GetParam();
    Transform& transform = MakeTransform(c.from);
    transform.LookAt(c.target, c.worldUp);

    // Normalized because a row may give a longer vector, such as (1,1,0), and the tolerance on the
    // dot product assumes unit length.
    const Vector3 worldUp = c.worldUp.Normalized();
    EXPECT_THAT(transform.Forward(), IsNear((c.target - c.from).Normalized(), EPSILON));
    EXPECT_NEAR(Vector3::Dot(transform.Right(), worldUp), 0.0f, EPSILON);
    EXPECT_GT(Vector3::Dot(transform.Up(), worldUp), 0.0f);
    EXPECT_THAT(transform.Position(), IsNear(c.from, EPSILON));
}

// TiltedUp is the row where up cannot equal worldUp: forward is (0, 0.6, 0.8), whose dot product
// with the normalized (1,1,0) is about 0.42, so up can only lean towards it. The names become part
// of the test names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, TransformLookAtTest,
                         ::testing::Values(LookAtCase{"AlongPlusZ", {0, 0, 0}, {0, 0, 5}, Vector3::Up()},
                                           LookAtCase{"Behind", {1, 2, 3}, {1, 2, -7}, Vector3::Up()},
                                           LookAtCase{"AlongTheCourse", {0, 1, -10}, {20, 1, -10}, Vector3::Up()},
                                           LookAtCase{"DownAndAcross", {-4, 6, -12}, {3, 1, 2}, Vector3::Up()},
                                           LookAtCase{"TiltedUp", {0, 0, 0}, {0, 3, 4}, {1, 1, 0}},
                                           LookAtCase{"SidewaysUp", {2, 0, 0}, {2, 0, 9}, Vector3::Right()}),
                         [](const auto& info) { return info.param.name; });

// The tests from here on run without a parameter, so they must not call GetParam().
TEST_F(TransformLookAtTest, PlainCaseGivesTheExpectedRotation) {
    Transform& transform = MakeTransform({0, 0, 0});
    transform.LookAt({5, 0, 0});  // world +x: a quarter turn right about up
    EXPECT_THAT(transform.Rotation(), IsSameRotation(Quaternion::AngleAxis(90, Vector3::Up()), EPSILON));
}

// Forward is parallel to the default up here, so up cannot lean towards it and has to end up
// horizontal. The roll is left open, and only forward and that right angle are checked.
TEST_F(TransformLookAtTest, StraightUpStillFacesTheTarget) {
    Transform& transform = MakeTransform({1, 1, 1});
    transform.LookAt({1, 9, 1});
    EXPECT_THAT(transform.Forward(), IsNear(Vector3::Up(), EPSILON));
    EXPECT_NEAR(Vector3::Dot(transform.Up(), Vector3::Up()), 0.0f, EPSILON);
}

TEST_F(TransformLookAtTest, UnderATurnedScaledParentTheWorldForwardPointsAtTheTarget) {
    Transform& parent = MakeTransform({3, -2, 5});
    parent.SetLocalScale({2, 0.5f, 3});
    Transform& child = GameObject::Create("Child").GetTransform();
    // Passing false keeps the local values, so the child really takes on the parent's turn and its
    // uneven scale, which would bend a direction that was scaled along with it.
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 1, 1});

    const Vector3 from = child.Position();
    const Vector3 target{-6, 4, 10};
    child.LookAt(target);
    EXPECT_THAT(child.Forward(), IsNear((target - from).Normalized(), EPSILON));
    EXPECT_THAT(child.Position(), IsNear(from, EPSILON));
}

TEST_F(TransformLookAtTest, DoesNothingWhenTheTargetIsAtItsPosition) {
    Transform& transform = MakeTransform({4, 5, 6});
    // The direction has zero length and cannot be normalized, so the old rotation has to stay.
    // Since it is not the identity, a reset would show up as well.
    const Quaternion before = transform.Rotation();
    transform.LookAt({4, 5, 6});
    EXPECT_EQ(transform.Rotation(), before);
}

}  // namespace
