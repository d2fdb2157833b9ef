// The street light of the real templates: it stands, kinematic, until the barrel (only "barrel",
// not "Barrel") enters its trigger; then it tips about its own x by its torque impulse, the sign
// choosing the side, across the road towards the camera as placed, and breaks where it lands; a
// light without its pole says so once.
#include "levelobjects/FallingStreetLight.h"

#include <gtest/gtest.h>

#include <algorithm>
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
namespace hazards = testsupport::hazards;

class FallingStreetLightTest : public BreakableTest {
protected:
    FallingStreetLight& Light(float force, float breakForce = 3000.0f) {
        Road(-12, 12);
        GameObject& light = Prop("StreetLight", {0, 0, 0}, 0.0f, [&](GameObject& l) {
            l.GetComponent<FallingStreetLight>()->force = force;
            Below(l, "Pole").GetComponent<Destroy3DObject>()->Force = breakForce;
        });
        return *light.GetComponent<FallingStreetLight>();
    }
    // A barrel rolling in from x = -5.5 at 3 m/s: it enters the trigger (x -4 .. -2) after about 0.4 s.
    engine::Rigidbody& Arrive(const std::string& tag = "barrel") {
        engine::Rigidbody& barrel = TestBarrel({-5.5f, 0.5f, 0}, tag);
        barrel.SetVelocity({3, 0, 0});
        return barrel;
    }
    static Vector3 PoleUp(FallingStreetLight& light) { return light.rb->GetTransform().Up(); }
};

TEST_F(FallingStreetLightTest, StandsUntilTheBarrelEntersThenFalls) {
    FallingStreetLight& light = Light(-150.0f, 1e9f);
    const Vector3 foot = light.rb->Position();
    Seconds(0.5f);
    EXPECT_FALSE(light.isEntered);
    EXPECT_TRUE(light.rb->IsKinematic());
    EXPECT_LT(Vector3::Distance(light.rb->Position(), foot), 1e-4f);
    Arrive();
    Seconds(0.6f);
    EXPECT_TRUE(light.isEntered);
    EXPECT_FALSE(light.rb->IsKinematic());
    Seconds(2.5f);
    EXPECT_LT(PoleUp(light).y, 0.45f) << "lying down, propped on its arm";
    EXPECT_LT(PoleUp(light).z, -0.9f) << "across the road, towards the camera";
}

struct SideCase {
    const char* name;
    float force;  // N*m*s about the pole's x
    float side;   // sign of the fallen pole's up along z; 0: still upright
};

class FallingStreetLightSideTest : public FallingStreetLightTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(FallingStreetLightSideTest, TheTorqueImpulseChoosesTheSide) {
    const SideCase& c = GetParam();
    FallingStreetLight& light = Light(c.force, 1e9f);
    Arrive();
    Seconds(1.3f);  // released, and 0.6 s of falling
    ASSERT_TRUE(light.isEntered);
    const Vector3 up = PoleUp(light);
    if (c.side == 0.0f) {
        EXPECT_GT(up.y, 0.99f) << "no push, no fall yet";
    } else {
        EXPECT_GT(up.z * c.side, 0.1f);
        EXPECT_LT(std::abs(up.x), 0.1f) << "about its own x only";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, FallingStreetLightSideTest,
                         ::testing::Values(SideCase{"TowardsTheCamera", -150.0f, -1.0f}, SideCase{"Away", 150.0f, 1.0f},
                                           SideCase{"NoPush", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallingStreetLightTest, OnlyTheBarrelReleasesIt) {
    FallingStreetLight& light = Light(-150.0f);
    Arrive("Barrel");
    Seconds(2.0f);
    EXPECT_FALSE(light.isEntered);
    EXPECT_TRUE(light.rb->IsKinematic());
}

TEST_F(FallingStreetLightTest, BreaksWhereItLands) {
    Light(-150.0f);
    Arrive();
    Seconds(3.5f);
    EXPECT_EQ(Live("PlacedStreetLight/StreetLight/Pole"), nullptr);
    GameObject* broken = Live("PlacedStreetLight/StreetLight/StreetLightBroken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTransform().ChildCount(), 4);
}

TEST_F(FallingStreetLightTest, OnlyTheFirstEntryPushes) {
    FallingStreetLight& light = Light(-150.0f, 1e9f);
    Arrive();
    Seconds(0.6f);
    ASSERT_TRUE(light.isEntered);
    // A second push this strong would spin the pole up to the bodies' 7 rad/s limit; its fall
    // under the first one peaks at about 3.3 rad/s as it lands.
    light.force = -2000.0f;
    engine::Rigidbody& second = TestBarrel({-5.5f, 0.5f, 1.0f});
    second.SetVelocity({3, 0, 0});
    float fastest = 0.0f;
    for (int i = 0; i < hazards::Frames(1.0f); ++i) {
        Step();
        fastest = std::max(fastest, light.rb->AngularVelocity().Magnitude());
    }
    EXPECT_GT(second.Position().x, -3.5f) << "the second barrel went into the trigger";
    EXPECT_LT(fastest, 5.0f) << "falling under its first push only";
}

TEST_F(FallingStreetLightTest, WithoutItsPoleItSaysSoOnce) {
    errorsExpected = true;
    Road(-12, 12);
    GameObject& light =
        Prop("StreetLight", {0, 0, 0}, 0.0f, [](GameObject& l) { l.GetComponent<FallingStreetLight>()->rb = nullptr; });
    Arrive();
    Seconds(2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "rb"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
    EXPECT_FALSE(light.GetComponent<FallingStreetLight>()->isEntered);
}

}  // namespace
}  // namespace vexmoor
