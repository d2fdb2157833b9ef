#include "engine/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/MathTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::test::IsNear;
using engine::test::IsSameRotation;
using vexmoor::testsupport::Near;

class TransformTest : public ::testing::Test {
protected:
    GameObject& Child(GameObject& parent, std::string name) {
        return parent.GetWorld().CreateObject(std::move(name), &parent.GetTransform());
    }

    engine::Engine engine{{.headless = true}};
    engine::World& world = engine.GetWorld();
};

TEST_F(TransformTest, ChildPlacementFollowsParentScaleRotationAndPosition) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});

    // Scale first (0,0,2), then +90 degrees about up turns forward into +x, then translate.
    EXPECT_TRUE(Near(child.GetTransform().Position(), {12, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(child.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}, 1e-4f));
    EXPECT_TRUE(Near(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0}, 1e-4f));
    const engine::Vector3 viaMatrix = child.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0});
    EXPECT_TRUE(Near(viaMatrix, {12, 0, 0}, 1e-4f));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    struct Case {
        bool worldPositionStays;
        Vector3 expectedWorld;
    };
    for (const Case& c : {Case{true, {1, 1, 1}}, Case{false, {6, 1, 1}}}) {
        GameObject& parent = GameObject::Create("Parent");
        parent.GetTransform().SetPosition({5, 0, 0});
        GameObject& child = GameObject::Create("Child");
        child.GetTransform().SetPosition({1, 1, 1});
        child.GetTransform().SetParent(&parent.GetTransform(), c.worldPositionStays);
        EXPECT_TRUE(Near(child.GetTransform().Position(), c.expectedWorld, 1e-4f));
    }
}

TEST_F(TransformTest, HierarchyQueriesAndCycleRefusal) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&a.GetTransform());

    root.GetTransform().SetParent(&b.GetTransform());  // would make a cycle: ignored
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
    EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
    // B is a grandchild. A path is resolved from the direct children, so a bare name does not
    // search deeper.
    EXPECT_EQ(root.GetTransform().Find("B"), nullptr);
    EXPECT_TRUE(b.GetTransform().IsChildOf(root.GetTransform()));
    EXPECT_EQ(&b.GetTransform().Root(), &root.GetTransform());

    GameObject& c = GameObject::Create("C");
    c.GetTransform().SetParent(&root.GetTransform());
    // Moves C from the end to the front: the children go from A, C to C, A, which pushes A from
    // index 0 to 1.
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(a.GetTransform().SiblingIndex(), 1);
    // An index past the end gives null and does not throw.
    EXPECT_EQ(root.GetTransform().GetChild(5), nullptr);
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    // The child's own local values are not touched below, so a changed version can only come from
    // the parent. Just a difference is required, not a larger number.
    const auto before = child.GetTransform().Version();
    parent.GetTransform().Translate({0, 1, 0});
    EXPECT_NE(child.GetTransform().Version(), before);
}

TEST_F(TransformTest, RotateAroundAPointMovesAndTurns) {
    GameObject& object = GameObject::Create("Spinner");
    object.GetTransform().SetPosition({1, 0, 0});
    object.GetTransform().RotateAround({0, 0, 0}, Vector3::Up(), 90);
    EXPECT_TRUE(Near(object.GetTransform().Position(), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(Near(object.GetTransform().Forward(), {1, 0, 0}, 1e-4f));
}

// --- reparenting and sibling order ---------------------------------------------------------

struct ParentPlacement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnderRotatedNonUniformScale) {
    const std::vector<ParentPlacement> parents = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -1, 2}, {0, 90, 0}, {2, 2, 2}},
        {{3, -1, 2}, {30, 45, 60}, {2, 0.5f, 3}},
        {{-4, 0, 1}, {0, 0, 90}, {1, -2, 1}},
    };
    for (const ParentPlacement& p : parents) {
        SCOPED_TRACE(testing::Message() << p.euler.x << "," << p.euler.y << "," << p.euler.z);
        GameObject& grand = world.CreateObject("Grand");
        grand.GetTransform().SetLocalScale({1, 3, 1});
        GameObject& parent = Child(grand, "Parent");
        parent.GetTransform().SetPosition(p.position);
        parent.GetTransform().SetRotation(Quaternion::Euler(p.euler));
        parent.GetTransform().SetLocalScale(p.scale);
        GameObject& child = world.CreateObject("Child");
        engine::Transform& t = child.GetTransform();
        t.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
        const Vector3 forward = t.Forward();
        const Vector3 up = t.Up();

        t.SetParent(&parent.GetTransform(), true);
        EXPECT_TRUE(Near(t.Position(), {1, 2, 3}, 1e-3f));
        EXPECT_TRUE(Near(t.Forward(), forward, 1e-3f));
        EXPECT_TRUE(Near(t.Up(), up, 1e-3f));
        const Vector3 local{0.5f, -1, 2};
        EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(local)), local, 1e-3f));
        EXPECT_TRUE(Near(t.InverseTransformVector(t.TransformVector(local)), local, 1e-3f));
        EXPECT_TRUE(Near(t.LocalToWorldMatrix().MultiplyPoint3x4(local), t.TransformPoint(local), 1e-3f));

        t.SetPosition({-2, 5, 1});
        EXPECT_TRUE(Near(t.Position(), {-2, 5, 1}, 1e-3f));
        t.SetParent(nullptr, true);
        EXPECT_TRUE(Near(t.Position(), {-2, 5, 1}, 1e-3f));
        EXPECT_TRUE(Near(t.Forward(), forward, 1e-3f));
        GameObject::Destroy(grand);
        GameObject::Destroy(child);
        engine.RunFrame();
    }
}

// Physics compares versions to notice moves; a reparent must never give back a version seen before.
TEST_F(TransformTest, ReparentingAlwaysChangesTheVersion) {
    GameObject& from = world.CreateObject("From");
    for (int i = 0; i < 6; ++i) from.GetTransform().Translate({1, 0, 0});
    for (const bool worldPositionStays : {true, false}) {
        for (int moves = 0; moves <= 8; ++moves) {
            SCOPED_TRACE(testing::Message() << "stays " << worldPositionStays << ", moves " << moves);
            GameObject& to = world.CreateObject("To");
            for (int i = 0; i < moves; ++i) to.GetTransform().Translate({0, 1, 0});
            GameObject& child = Child(from, "Child");
            const std::uint64_t before = child.GetTransform().Version();
            child.GetTransform().SetParent(&to.GetTransform(), worldPositionStays);
            EXPECT_GT(child.GetTransform().Version(), before);
            GameObject::Destroy(to);
        }
    }
    engine.RunFrame();
}

struct SiblingCase {
    int index;
    const char* expected;
};

TEST_F(TransformTest, SetSiblingIndexMovesWithinTheChildListAndClamps) {
    const std::vector<SiblingCase> cases = {{0, "CABD"}, {1, "ACBD"},  {2, "ABCD"},
                                            {3, "ABDC"}, {99, "ABDC"}, {-5, "CABD"}};
    for (const SiblingCase& c : cases) {
        SCOPED_TRACE(c.index);
        GameObject& parent = world.CreateObject("Parent");
        for (const char* name : {"A", "B", "C", "D"}) Child(parent, name);
        parent.GetTransform().GetChild(2)->SetSiblingIndex(c.index);
        std::string order;
        for (engine::Transform* t : parent.GetTransform().Children()) order += t->Owner().Name();
        EXPECT_EQ(order, c.expected);
        EXPECT_EQ(parent.GetTransform().Find("C")->SiblingIndex(), static_cast<int>(order.find('C')));
        GameObject::Destroy(parent);
        engine.RunFrame();
    }
}

// --- LookAt ---------------------------------------------------------------------------------

constexpr float EPSILON = 1e-4f;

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

    const Vector3 worldUp = c.worldUp.Normalized();
    EXPECT_THAT(transform.Forward(), IsNear((c.target - c.from).Normalized(), EPSILON));
    EXPECT_NEAR(Vector3::Dot(transform.Right(), worldUp), 0.0f, EPSILON);
    EXPECT_GT(Vector3::Dot(transform.Up(), worldUp), 0.0f);
    EXPECT_THAT(transform.Position(), IsNear(c.from, EPSILON));
}

INSTANTIATE_TEST_SUITE_P(Table, TransformLookAtTest,
                         ::testing::Values(LookAtCase{"AlongPlusZ", {0, 0, 0}, {0, 0, 5}, Vector3::Up()},
                                           LookAtCase{"Behind", {1, 2, 3}, {1, 2, -7}, Vector3::Up()},
                                           LookAtCase{"AlongTheCourse", {0, 1, -10}, {20, 1, -10}, Vector3::Up()},
                                           LookAtCase{"DownAndAcross", {-4, 6, -12}, {3, 1, 2}, Vector3::Up()},
                                           LookAtCase{"TiltedUp", {0, 0, 0}, {0, 3, 4}, {1, 1, 0}},
                                           LookAtCase{"SidewaysUp", {2, 0, 0}, {2, 0, 9}, Vector3::Right()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformLookAtTest, PlainCaseGivesTheExpectedRotation) {
    Transform& transform = MakeTransform({0, 0, 0});
    transform.LookAt({5, 0, 0});  // world +x: a quarter turn right about up
    EXPECT_THAT(transform.Rotation(), IsSameRotation(Quaternion::AngleAxis(90, Vector3::Up()), EPSILON));
}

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
    const Quaternion before = transform.Rotation();
    transform.LookAt({4, 5, 6});
    EXPECT_EQ(transform.Rotation(), before);
}

}  // namespace
