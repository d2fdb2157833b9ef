#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/SphereCollider.h"
#include "support/PhysicsTestSupport.h"

namespace {

using engine::Rigidbody;
using physics_test::Box;
using physics_test::DynamicBox;
using physics_test::Floor;
using physics_test::GameObject;
using physics_test::MessageLog;
using physics_test::PhysicsTest;
using physics_test::Vector3;

class CollisionTest : public PhysicsTest {};

struct DropCase {
    float mass;
    float height;  // of the sphere's bottom above the floor, metres
};

class CollisionDropTest : public CollisionTest, public ::testing::WithParamInterface<DropCase> {};

// A sphere dropped onto the floor stops dead (no bounce): the impact impulse is its momentum,
// and each side sees it from its own side.
TEST_P(CollisionDropTest, ImpactReportsMomentumAndApproachSpeedToBothSides) {
    const DropCase c = GetParam();
    GameObject& floor = Floor();
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 0.5f + c.height, 0});
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<Rigidbody>().SetMass(c.mass);
    MessageLog& ballLog = ball.AddComponent<MessageLog>();
    MessageLog& floorLog = floor.AddComponent<MessageLog>();
    Step(static_cast<int>(std::ceil(std::sqrt(2 * c.height / 9.81f) / physics_test::STEP_SECONDS)) + 5);

    ASSERT_FALSE(ballLog.hits.empty());
    ASSERT_FALSE(floorLog.hits.empty());
    const MessageLog::Hit& ballHit = ballLog.hits.front();
    const MessageLog::Hit& floorHit = floorLog.hits.front();
    ASSERT_EQ(ballHit.message, "CollisionEnter");
    const float speed = std::sqrt(2 * 9.81f * c.height);
    // Discrete steps meet the floor up to one step's fall early or late.
    EXPECT_NEAR(ballHit.relativeVelocity.y, speed, 0.2f * speed);
    EXPECT_NEAR(floorHit.relativeVelocity.y, -ballHit.relativeVelocity.y, 1e-5f);
    // The impulse of the impact step stops the ball: its mass times the approach speed, plus a
    // little for pushing out what the step sank into the floor.
    const float expected = c.mass * ballHit.relativeVelocity.y;
    EXPECT_NEAR(ballHit.impulse.y, expected, 0.15f * expected);
    EXPECT_NEAR(ballHit.impulse.x, 0.0f, 1e-4f);
    EXPECT_NEAR(floorHit.impulse.y, -ballHit.impulse.y, 1e-5f);
    EXPECT_GE(ballHit.contactCount, 1);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(ballHit.firstNormal, Vector3::Up(), 1e-4f)) << "towards the receiver";
    EXPECT_TRUE(Vector3::ApproximatelyEqual(floorHit.firstNormal, Vector3::Down(), 1e-4f));
    EXPECT_FALSE(ballHit.otherHasBody);
    EXPECT_TRUE(floorHit.otherHasBody);
}

INSTANTIATE_TEST_SUITE_P(Collision, CollisionDropTest,
                         ::testing::Values(DropCase{1.0f, 1.25f}, DropCase{2.0f, 1.25f}, DropCase{5.0f, 0.5f},
                                           DropCase{0.5f, 3.0f}));

TEST_F(CollisionTest, NamesTheOtherBodysObjectAndWhichOfItsChildrenTouched) {
    Floor();
    struct Witness : engine::Component {
        std::string object, collider, body, transform;
        void OnCollisionEnter(const engine::Collision& collision) override {
            object = collision.GetGameObject().Name();
            collider = collision.GetCollider().Owner().Name();
            body = collision.GetRigidbody() != nullptr ? collision.GetRigidbody()->Owner().Name() : "none";
            transform = collision.GetTransform().Owner().Name();
        }
    };
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({0, 3, 0});
    GameObject& wheel = Box("Wheel", Vector3::Zero());
    wheel.GetTransform().SetParent(&cart.GetTransform(), false);
    cart.AddComponent<Rigidbody>();
    GameObject& ramp = Box("Ramp", {0, 1, 0}, {2, 0.2f, 2});
    Witness& witness = ramp.AddComponent<Witness>();
    Step(40);
    EXPECT_EQ(witness.object, "Cart");
    EXPECT_EQ(witness.collider, "Wheel");
    EXPECT_EQ(witness.body, "Cart");
    EXPECT_EQ(witness.transform, "Cart");
}

}  // namespace
