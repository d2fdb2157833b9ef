#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/debug/LogCapture.h"
#include "support/PhysicsTestSupport.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Rigidbody;
using physics_test::Box;
using physics_test::DynamicBox;
using physics_test::Floor;
using physics_test::GameObject;
using physics_test::PhysicsTest;
using physics_test::Quaternion;
using physics_test::Vector3;

class ColliderTest : public PhysicsTest {
protected:
    // Height of the top of whatever lies under (x, z), found by a ray from high above; NaN if nothing.
    static float TopAt(float x, float z) {
        RaycastHit hit;
        // Triggers are included, so a hit does not depend on whether the collider is solid.
        // Anything above y = 50 is out of the ray's reach.
        if (!Physics::Raycast({x, 50, z}, Vector3::Down(), hit, Physics::INFINITE_DISTANCE,
                              QueryTriggerInteraction::Collide))
            return std::numeric_limits<float>::quiet_NaN();
        // The ray starts at y = 50 and runs straight down: a hit after 49.5 m means a top at 0.5.
        return 50 - hit.distance;
    }
};

std::vector<Vector3> CubeVertices() {
    std::vector<Vector3> vertices;
    // The three low bits of i pick the signs of x, y and z: i = 5 (binary 101) gives (0.5, -0.5,
    // 0.5). Vertices 0, 1 and 2 therefore all lie in the plane z = -0.5.
    for (int i = 0; i < 8; ++i) vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    return vertices;
}

struct ShapeCase {
    const char* name;
    // Adds and sets up the collider on an object that already has its scale.
    std::function<void(GameObject&)> build;
    Vector3 scale;
    float top;  // of the shape at the origin, metres
};

class ColliderShapeTest : public ColliderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderShapeTest, ShapesHaveTheirAuthoredSizeTimesTheObjectsScale) {
    const ShapeCase c = GetParam();
    GameObject& object = GameObject::Create(c.name);
    object.GetTransform().SetLocalScale(c.scale);
    c.build(object);
    // The ray goes slightly off centre so that it misses the diagonal x = z shared by the two
    // triangles of the mesh case. On a sphere of radius 0.5 this lowers the hit by about 0.0005 m,
    // well within the tolerance.
    EXPECT_NEAR(TopAt(0.01f, 0.02f), c.top, 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Collider, ColliderShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [](GameObject& o) {
                      // Half of the height 3 lies above the origin: 1.5.
                      o.AddComponent<engine::BoxCollider>().SetSize({2, 3, 2});
                  },
                  {1, 1, 1},
                  1.5f},
        ShapeCase{"scaled box", [](GameObject& o) { o.AddComponent<engine::BoxCollider>(); }, {1, 2, 1}, 1.0f},
        ShapeCase{"offset box",
                  [](GameObject& o) {
                      // The raised centre adds to the default half height: 1 + 0.5 = 1.5.
                      o.AddComponent<engine::BoxCollider>().SetCenter({0, 1, 0});
                  },
                  {1, 1, 1},
                  1.5f},
        ShapeCase{"sphere", [](GameObject& o) { o.AddComponent<engine::SphereCollider>(); }, {1, 1, 1}, 0.5f},
        ShapeCase{"sphere takes the largest scale",
                  [](GameObject& o) { o.AddComponent<engine::SphereCollider>(); },
                  {1, 3, 1},
                  1.5f},
        ShapeCase{"upright capsule",
                  [](GameObject& o) { o.AddComponent<engine::CapsuleCollider>().SetHeight(3); },
                  {1, 1, 1},
                  1.5f},
        ShapeCase{"capsule along x",
                  [](GameObject& o) {
                      auto& capsule = o.AddComponent<engine::CapsuleCollider>();
                      capsule.SetHeight(3);
                      // Lying on its side, the capsule's top is its radius, 0.5, and no longer
                      // half of its height.
                      capsule.SetDirection(0);
                  },
                  {1, 1, 1},
                  0.5f},
        ShapeCase{"cylinder",
                  [](GameObject& o) { o.AddComponent<engine::CylinderCollider>().SetHeight(1); },
                  {1, 1, 1},
                  0.5f},
        ShapeCase{"cylinder along z",
                  [](GameObject& o) {
                      auto& cylinder = o.AddComponent<engine::CylinderCollider>();
                      cylinder.SetDirection(2);
                      // The axis is horizontal, so the radius alone decides the top and the height
                      // plays no part.
                      cylinder.SetRadius(0.8f);
                  },
                  {1, 1, 1},
                  0.8f},
        ShapeCase{"convex hull",
                  [](GameObject& o) {
                      auto& mesh = o.AddComponent<engine::MeshCollider>();
                      // The hull is built from the points alone, so no triangles are given. Scale
                      // 2 doubles the half size of 0.5 to a top of 1.0.
                      mesh.SetMesh(CubeVertices(), {});
                      mesh.SetConvex(true);
                  },
                  {2, 2, 2},
                  1.0f},
        ShapeCase{"triangle mesh",
                  [](GameObject& o) {
                      // Both triangles are wound so that their right-hand normal points up,
                      // towards the ray.
                      o.AddComponent<engine::MeshCollider>().SetMesh(
                          {{-1, 0.25f, -1}, {1, 0.25f, -1}, {1, 0.25f, 1}, {-1, 0.25f, 1}}, {0, 2, 1, 0, 3, 2});
                  },
                  {1, 1, 1},
                  0.25f}));

TEST_F(ColliderTest, ChildColliderFollowsItsObjectWhenItMoves) {
    Rigidbody& body = DynamicBox("Body", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Without gravity the body stays at the origin, so each expected height comes from the arm's
    // local pose alone.
    body.SetUseGravity(false);
    GameObject& arm = Box("Arm", Vector3::Zero());
    arm.GetTransform().SetParent(&body.GetTransform(), false);
    arm.GetTransform().SetLocalPosition({3, 0, 0});
    Step();
    EXPECT_NEAR(TopAt(3, 0), 0.5f, 1e-3f);
    // An animated bone: the object moves under its body between steps.
    arm.GetTransform().SetLocalPosition({0, 0, 3});
    arm.GetTransform().SetLocalRotation(Quaternion::AngleAxis(45, Vector3::Forward()));
    Step();
    // The arm must also have left its old place: a stale copy there would still be hit.
    EXPECT_TRUE(std::isnan(TopAt(3, 0)));
    // A unit cube turned 45 degrees stands on an edge: 0.2 m beside the ridge its face is at 0.707 - 0.2.
    EXPECT_NEAR(TopAt(0.2f, 3), std::sqrt(0.5f) - 0.2f, 1e-3f);
    EXPECT_NEAR(body.Position().x, 0.0f, 1e-5f) << "the body itself did not move";
}

// Where a collider on a body's child goes when, between steps, the child or some other object is
// given a new parent: it moves with whichever body is above it now.
struct ReparentCase {
    const char* name;
    enum class Move { ArmToOtherBody, ArmToRoot, OtherObject } move;
};

void PrintTo(const ReparentCase& c, std::ostream* out) {
    *out << c.name;
}

class ColliderReparentTest : public ColliderTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ColliderReparentTest, AColliderGoesWithTheBodyAboveIt) {
    using Move = ReparentCase::Move;
    const Move move = GetParam().move;
    Rigidbody& first = DynamicBox("First", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& second = DynamicBox("Second", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
    first.SetUseGravity(false);
    second.SetUseGravity(false);
    GameObject& arm = Box("Arm", Vector3::Zero());
    arm.GetTransform().SetParent(&first.GetTransform(), false);
    arm.GetTransform().SetLocalPosition({3, 0, 0});
    GameObject& other = GameObject::Create("Other");
    Step();
    ASSERT_NEAR(TopAt(3, 0), 0.5f, 1e-3f);

    if (move == Move::ArmToOtherBody) arm.GetTransform().SetParent(&second.GetTransform(), true);
    if (move == Move::ArmToRoot) arm.GetTransform().SetParent(nullptr, true);
    if (move == Move::OtherObject) other.GetTransform().SetParent(&second.GetTransform(), true);
    Step();
    // Both bodies then move 20 m along z, each with whatever is attached to it.
    first.GetTransform().SetPosition({0, 0, 20});
    second.GetTransform().SetPosition({10, 0, 20});
    Step(2);

    const bool follows = move != Move::ArmToRoot;
    EXPECT_EQ(std::isnan(TopAt(3, 0)), follows) << "the arm left its place";
    if (follows) {
        EXPECT_NEAR(TopAt(3, 20), 0.5f, 1e-3f) << "it went with the body above it";
    }
    EXPECT_NEAR(TopAt(0, 20), 0.25f, 1e-3f) << "the first body itself";
}

INSTANTIATE_TEST_SUITE_P(Table, ColliderReparentTest,
                         ::testing::Values(ReparentCase{"ArmToAnotherBody", ReparentCase::Move::ArmToOtherBody},
                                           ReparentCase{"ArmOutToTheRoot", ReparentCase::Move::ArmToRoot},
                                           ReparentCase{"AnotherObjectReparented", ReparentCase::Move::OtherObject}),
                         [](const ::testing::TestParamInfo<ReparentCase>& info) {
                             return std::string(info.param.name);
                         });

// No step runs in this test: every change has to show in the very next ray cast.
TEST_F(ColliderTest, DisablingRemovesTheColliderAndEnablingBringsItBack) {
    GameObject& block = Box("Block", {0, 0, 0});
    EXPECT_NEAR(TopAt(0, 0), 0.5f, 1e-3f) << "found before any step";
    block.GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_TRUE(std::isnan(TopAt(0, 0)));
    block.GetComponent<engine::Collider>()->SetEnabled(true);
    EXPECT_NEAR(TopAt(0, 0), 0.5f, 1e-3f);
    // This time the whole object is switched off, while its collider stays enabled.
    block.SetActive(false);
    EXPECT_TRUE(std::isnan(TopAt(0, 0)));
    block.SetActive(true);
    block.GetComponent<engine::BoxCollider>()->SetSize({1, 4, 1});
    // Size and place are checked together: half of height 4 above a centre at y = 1 gives 3. The
    // size alone would give 2 and the move alone 1.5.
    block.GetTransform().SetPosition({0, 1, 0});
    EXPECT_NEAR(TopAt(0, 0), 3.0f, 1e-3f) << "new size and place";
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestEnabledBodyAbove) {
    GameObject& root = GameObject::Create("Root");
    Rigidbody& outer = root.AddComponent<Rigidbody>();
    GameObject& middle = GameObject::Create("Middle");
    middle.GetTransform().SetParent(&root.GetTransform());
    // The collider sits two levels below the outer body, with an object between them that has no
    // body yet.
    GameObject& leaf = Box("Leaf", Vector3::Zero());
    leaf.GetTransform().SetParent(&middle.GetTransform());
    engine::Collider& collider = *leaf.GetComponent<engine::Collider>();
    EXPECT_EQ(collider.AttachedRigidbody(), &outer);
    // A body added later, nearer to the collider, takes over from the outer one.
    Rigidbody& inner = middle.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.AttachedRigidbody(), &inner);
    // A disabled body is passed over although its component is still there, and the search goes on
    // upwards.
    inner.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), &outer);
    GameObject& loose = Box("Loose", {5, 0, 0});
    EXPECT_EQ(loose.GetComponent<engine::Collider>()->AttachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, TriangleMeshOnABodyBecomesItsConvexHull) {
    // Created before the mesh and the body, so that a message logged at any point of their setup
    // is caught.
    engine::LogCapture log;
    Floor();
    GameObject& rock = GameObject::Create("Rock");
    rock.GetTransform().SetPosition({0, 2, 0});
    std::vector<int> triangles = {0, 1, 2};  // not a closed surface: only the hull can move
    rock.AddComponent<engine::MeshCollider>().SetMesh(CubeVertices(), triangles);
    // The body arrives after the mesh collider, so the switch to a hull has to work on a collider
    // that already exists.
    rock.AddComponent<Rigidbody>();
    // The cube's underside starts 1.5 m above the floor, a fall of about 0.55 s; the remaining
    // steps let it settle.
    Step(100);
    EXPECT_TRUE(log.Contains("convex hull"));
    EXPECT_NEAR(rock.GetTransform().Position().y, 0.5f, 0.02f) << "rests on the floor as a cube";
}

}  // namespace
