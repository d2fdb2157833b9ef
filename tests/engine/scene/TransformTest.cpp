/*
 * Checks how a transform's local values combine with its ancestors' to give world placement, and
 * how the hierarchy reacts to being changed. The placement tests use quarter turns and small
 * offsets, so that the expected numbers can be worked out by hand. The others cover reparenting,
 * lookup by path and index, refusal of cycles, and the version value that changes when an ancestor
 * moves.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares each component within 1e-4, since quarter turns computed in floats leave small residues
// where the exact answer is 0. A failure is reported at these lines, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true}};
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
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    // World (12,0,0) is the child's own position, so in its local space it is the origin.
    ExpectNear(child.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});
    // The forward path undone in reverse order: subtract 10 to get (2,0,0), turn back by 90
    // degrees to (0,0,2), divide by 2 to get (0,0,1).
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length; a vector, on the next line, is also scaled
    // by 2. Neither picks up the parent's position.
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0});
    // The matrix has to agree with Position(), which was checked above for the same point.
    const engine::Vector3 viaMatrix = child.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0});
    ExpectNear(viaMatrix, {12, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    struct Case {
        bool worldPositionStays;
        Vector3 expectedWorld;
    };
    // With true, the world position (1,1,1) stays, so the local x becomes 1 - 5 = -4. With false,
    // the local (1,1,1) stays and the world x becomes 5 + 1 = 6.
    for (const Case& c : {Case{true, {1, 1, 1}}, Case{false, {6, 1, 1}}}) {
        GameObject& parent = GameObject::Create("Parent");
        parent.GetTransform().SetPosition({5, 0, 0});
        GameObject& child = GameObject::Create("Child");
        child.GetTransform().SetPosition({1, 1, 1});
        child.GetTransform().SetParent(&parent.GetTransform(), c.worldPositionStays);
        ExpectNear(child.GetTransform().Position(), c.expectedWorld);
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
    // A quarter turn about up takes +x to -z, so the position goes from (1,0,0) to (0,0,-1). The
    // object turns by the same angle, which takes its forward from +z to +x.
    object.GetTransform().RotateAround({0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(object.GetTransform().Position(), {0, 0, -1});
    ExpectNear(object.GetTransform().Forward(), {1, 0, 0});
}

}  // namespace
