// The boat of the real templates: it rests upright where it is placed, whole, and carries the
// barrel that rolls into it; a heavy drop into it breaks it into its planks, which weigh what the
// boat did.
#include "levelobjects/BoatBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "levelobjects/Destroy3DObject.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class BoatBehaviourTest : public BreakableTest {};

TEST_F(BoatBehaviourTest, ItRestsWholeAndHoldsTheBarrel) {
    Road(-10, 10);
    GameObject& boat = Prop("Boat", {0, 0, 0});
    ASSERT_NE(boat.GetComponent<BoatBehaviour>(), nullptr);
    Seconds(1.0f);
    EXPECT_NE(Live("PlacedBoat/Boat"), nullptr);
    engine::Rigidbody& barrel = TestBarrel({0, 1.2f, 0});  // dropped in from half a metre
    Seconds(2.0f);
    EXPECT_NE(Live("PlacedBoat/Boat"), nullptr) << "a light landing does not break it";
    EXPECT_GT(boat.GetTransform().Up().y, 0.95f);
    EXPECT_GT(barrel.Position().y, 0.55f) << "in the boat, on its floor";
    EXPECT_LT(std::abs(barrel.Position().x - boat.GetTransform().Position().x), 1.6f);
}

TEST_F(BoatBehaviourTest, AHeavyDropBreaksItIntoItsPlanks) {
    Road(-10, 10);
    GameObject& boat = Prop("Boat", {0, 0, 0});
    const float mass = boat.GetComponent<engine::Rigidbody>()->Mass();
    Seconds(0.5f);
    engine::Rigidbody& weight = TestBarrel({0, 4.0f, 0}, "Untagged");
    weight.SetMass(300.0f);
    weight.SetVelocity({0, -6, 0});
    Seconds(1.0f);
    EXPECT_EQ(Live("PlacedBoat/Boat"), nullptr);
    GameObject* broken = Live("PlacedBoat/BoatBroken");
    ASSERT_NE(broken, nullptr);
    float total = 0.0f;
    for (auto* plank : broken->GetComponentsInChildren<engine::Rigidbody>()) total += plank->Mass();
    EXPECT_NEAR(total, mass, 1e-3f);
    EXPECT_EQ(broken->GetTransform().ChildCount(), 7);
}

}  // namespace
}  // namespace vexmoor
