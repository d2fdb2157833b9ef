#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/PhysicsTestSupport.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Rigidbody;
using physics_test::Box;
using physics_test::GameObject;
using physics_test::PhysicsTest;
using physics_test::Vector3;
using Names = std::vector<std::string>;

// Along +x from the origin: a trigger gate at x = 3, a box at x = 5, a box at x = 10; above the
// origin, a cart body whose child collider is its wheel.
class PhysicsQueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Unit boxes put the faces towards the origin half a metre before the centres, at x = 4.5,
        // 9.5 and 2.5. The overlap test depends on this creation order.
        Box("Near", {5, 0, 0});
        Box("Far", {10, 0, 0});
        Box("Gate", {3, 0, 0}).GetComponent<engine::Collider>()->SetTrigger(true);
        GameObject& cart = GameObject::Create("Cart");
        cart.GetTransform().SetPosition({0, 3, 0});
        // Parenting with false keeps the local pose, so the wheel sits at the cart's y = 3 and its
        // top face is at 3.5. The cart has no collider of its own.
        Box("Wheel", Vector3::Zero(), {2, 1, 2}).GetTransform().SetParent(&cart.GetTransform(), false);
        cart.AddComponent<Rigidbody>().SetUseGravity(false);
    }

    static Names NamesOf(const std::vector<engine::Collider*>& colliders) {
        Names names;
        for (const engine::Collider* collider : colliders) names.push_back(collider->Owner().Name());
        return names;
    }
};

// For a miss the test returns early, so distance, normal and body are not looked at.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* hit;  // "" for a miss
    float distance;
    Vector3 normal;
    const char* body;  // "" for a static collider
};

class PhysicsRaycastTest : public PhysicsQueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastTest, ReportsTheClosestColliderAlongTheRay) {
    const RayCase c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.triggers);
    // The overload without a hit result must give the same answer.
    EXPECT_EQ(found, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.triggers));
    // Fatal on a mismatch, because the lines below dereference hit.collider.
    ASSERT_EQ(found, std::string(c.hit) != "") << c.name;
    if (!found) return;
    EXPECT_EQ(hit.collider->Owner().Name(), c.hit) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_TRUE(Vector3::ApproximatelyEqual(hit.normal, c.normal, 1e-3f)) << c.name;
    // Distance is in metres along the normalized direction: the ray with direction (7, 0, 0) still
    // reports 4.5, not 4.5 / 7.
    EXPECT_TRUE(Vector3::ApproximatelyEqual(hit.point, c.origin + c.direction.Normalized() * c.distance, 1e-3f));
    const std::string body = hit.GetRigidbody() != nullptr ? hit.GetRigidbody()->Owner().Name() : "";
    EXPECT_EQ(body, c.body) << c.name;
    // A hit on a body's collider reports the body's transform; a static collider reports its own.
    EXPECT_EQ(hit.GetTransform()->Owner().Name(), body.empty() ? std::string(c.hit) : body);
}

using Q = QueryTriggerInteraction;
constexpr float INF = Physics::INFINITE_DISTANCE;
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRaycastTest,
    ::testing::Values(
        RayCase{"ignoring triggers", {0, 0, 0}, {1, 0, 0}, INF, Q::Ignore, "Near", 4.5f, {-1, 0, 0}, ""},
        RayCase{"hitting triggers", {0, 0, 0}, {1, 0, 0}, INF, Q::Collide, "Gate", 2.5f, {-1, 0, 0}, ""},
        RayCase{"project default hits triggers", {0, 0, 0}, {1, 0, 0}, INF, Q::UseGlobal, "Gate", 2.5f, {-1, 0, 0}, ""},
        RayCase{"too short", {0, 0, 0}, {1, 0, 0}, 4.0f, Q::Ignore, "", 0, {}, ""},
        RayCase{"any length of direction", {0, 0, 0}, {7, 0, 0}, 4.6f, Q::Ignore, "Near", 4.5f, {-1, 0, 0}, ""},
        RayCase{"behind the origin", {0, 0, 0}, {-1, 0, 0}, INF, Q::Collide, "", 0, {}, ""},
        RayCase{"from between the boxes", {7, 0, 0}, {1, 0, 0}, INF, Q::Ignore, "Far", 2.5f, {-1, 0, 0}, ""},
        RayCase{"a body's child collider", {0, 10, 0}, {0, -1, 0}, INF, Q::Ignore, "Wheel", 6.5f, {0, 1, 0}, "Cart"},
        RayCase{"zero direction", {0, 0, 0}, {0, 0, 0}, INF, Q::Collide, "", 0, {}, ""}));

// Rays meet boxes exactly where their faces are, turned or scaled, to a tenth of a millimetre; a
// ray that starts inside a box goes on to what lies beyond it.
TEST_F(PhysicsTest, RaysMeetTurnedAndScaledBoxesAtTheirFaces) {
    GameObject& turned = Box("Turned", {0, 0, 0}, {2, 2, 2});
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(30, Vector3::Forward());
    turned.GetTransform().SetRotation(turn);
    Box("Stretched", {10, 0, 0}).GetTransform().SetLocalScale({4, 0.5f, 1});
    Box("Beyond", {20, 0, 0});
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        const char* hit;
        float distance;
        Vector3 normal;
    };
    // Straight down onto the turned box's top face, 1 m from its centre along its own up.
    const float cos30 = std::cos(30.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {"onto a turned face", {0, 5, 0}, {0, -1, 0}, "Turned", 5.0f - 1.0f / cos30, turn * Vector3::Up()},
        {"onto a scaled face", {6, 0.1f, 0}, {1, 0, 0}, "Stretched", 2.0f, {-1, 0, 0}},
        {"past a scaled box's thin side", {10, 0.3f, 0}, {1, 0, 0}, "Beyond", 9.5f, {-1, 0, 0}},
        {"from inside a box", {10, 0, 0}, {1, 0, 0}, "Beyond", 9.5f, {-1, 0, 0}},
        {"up from below", {20, -4, 0}, {0, 1, 0}, "Beyond", 3.5f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50.0f, QueryTriggerInteraction::Ignore)) << c.name;
        EXPECT_EQ(hit.collider->Owner().Name(), c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Vector3::ApproximatelyEqual(hit.normal, c.normal, 1e-4f)) << c.name;
        EXPECT_TRUE(Vector3::ApproximatelyEqual(hit.point, c.origin + c.direction * c.distance, 1e-4f)) << c.name;
    }
}

TEST_F(PhysicsQueryTest, OverlapsListCollidersInCreationOrder) {
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({5, 0, 0}, 0.6f)), (Names{"Near"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({4, 0, 0}, 2.0f, Q::Ignore)), (Names{"Near"}));
    // The sphere spans x from 2 to 6 and reaches both boxes. Near comes first because it was
    // created before Gate.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({4, 0, 0}, 2.0f, Q::Collide)), (Names{"Near", "Gate"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({20, 0, 0}, 1.0f)), Names{});
    // Half extents of 3 about x = 7.5 cover 4.5 to 10.5. Turned upright in the next query, the
    // same box reaches y = 3, past the wheel's underside at 2.5.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({7.5f, 0, 0}, {3, 0.2f, 0.2f}, engine::Quaternion::Identity(), Q::Ignore)),
              (Names{"Near", "Far"}));
    // Turned a quarter about z, a long thin box reaches up to the cart instead.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({0, 0, 0}, {3, 0.2f, 0.2f},
                                          engine::Quaternion::AngleAxis(90, Vector3::Forward()), Q::Ignore)),
              (Names{"Wheel"}));
}

// A plain TEST has no fixture and therefore no engine. Queries must come back empty and gravity
// must fall back to its built-in value.
TEST(PhysicsNoEngineTest, QueriesWithoutAnEngineFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100).empty());
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
}

}  // namespace
