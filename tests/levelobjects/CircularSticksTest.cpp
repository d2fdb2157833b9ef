// The wheel of sticks of the real template: turned by its motor hinge, it rattles once for each
// contact struck harder than its threshold and for anything entering a trigger of the wheel.
#include "levelobjects/CircularSticks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::hazards::HazardTest;

class CircularSticksTest : public HazardTest {
protected:
    static GameObject& Wheel(GameObject& piece) { return Below(piece, "Wheel"); }
    static CircularSticks& Sticks(GameObject& piece) { return *Wheel(piece).GetComponent<CircularSticks>(); }
};

TEST_F(CircularSticksTest, TheMotorTurnsTheWheel) {
    GameObject& piece = Place("CircularSticks", {0, 2, 0});
    Seconds(1.0f);
    const float speed = Wheel(piece).GetComponent<engine::HingeJoint>()->Velocity();
    EXPECT_NEAR(speed, -90.0f, 5.0f) << "degrees per second, clockwise as seen";
}

struct StrikeCase {
    const char* name;
    float threshold;  // N*s
    bool sounds;
};

class CircularSticksStrikeTest : public CircularSticksTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(CircularSticksStrikeTest, AStickStruckHarderThanTheThresholdRattles) {
    GameObject& piece = Place("CircularSticks", {0, 2, 0}, 0.0f,
                              [](GameObject& p) { Sticks(p).magnitudeToMakeSound = GetParam().threshold; });
    // A heavy ball hanging in the sticks' sweep, 1.2 m from the hub.
    engine::Rigidbody& ball = TestBarrel({1.2f, 2.0f, 0}, "Untagged");
    ball.SetUseGravity(false);
    ball.SetMass(50.0f);
    Seconds(1.0f);  // the first stick strikes it with about 18 N*s
    const int voices = Sticks(piece).StickHitSoundSource->PlayCount();
    if (GetParam().sounds)
        EXPECT_GE(voices, 1);
    else
        EXPECT_EQ(voices, 0);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CircularSticksStrikeTest,
                         ::testing::Values(StrikeCase{"Template", 10.0f, true}, StrikeCase{"Soft", 0.5f, true},
                                           StrikeCase{"AboveTheStrike", 30.0f, false},
                                           StrikeCase{"Deaf", 1.0e6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CircularSticksTest, AnythingEnteringTheWheelsTriggerRattles) {
    GameObject& piece = Place("CircularSticks", {0, 2, 0}, 0.0f, [](GameObject& p) {
        Sticks(p).magnitudeToMakeSound = 1.0e6f;  // contacts are deaf: only the trigger sounds
        auto& around = Wheel(p).AddComponent<engine::SphereCollider>();
        around.SetRadius(3.0f);
        around.SetTrigger(true);
    });
    engine::Rigidbody& visitor = TestBarrel({10, 2, 0}, "Untagged");
    visitor.SetUseGravity(false);
    Seconds(0.2f);
    EXPECT_EQ(Sticks(piece).StickHitSoundSource->PlayCount(), 0);
    visitor.GetTransform().SetPosition({0, 4.5f, 0});  // inside the trigger, clear of the sticks
    Seconds(0.1f);
    EXPECT_EQ(Sticks(piece).StickHitSoundSource->PlayCount(), 1);
}

}  // namespace
}  // namespace vexmoor
