#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/PhysicsTestSupport.h"

namespace {

using engine::HingeJoint;
using engine::JointMotor;
using engine::Rigidbody;
using physics_test::DynamicBox;
using physics_test::MessageLog;
using physics_test::PhysicsTest;
using physics_test::Vector3;

// As a break strength it can never be exceeded; it also serves as the starting value when
// searching for a minimum.
constexpr float INF = std::numeric_limits<float>::infinity();
// Degrees in one radian, about 57.3: multiply to get degrees, divide to get radians.
constexpr float DEGREES = 180.0f / 3.14159265f;

class HingeJointTest : public PhysicsTest {
protected:
    // A wheel turning about world z through its centre, free of gravity's pull on the hinge.
    static HingeJoint& Wheel(Rigidbody& body) {
        body.SetUseGravity(false);
        // With drag, a coasting wheel would lose speed by itself and look as if the motor had
        // braked it.
        body.SetAngularDrag(0);
        HingeJoint& hinge = body.Owner().AddComponent<HingeJoint>();
        hinge.SetAxis({0, 0, 1});
        return hinge;
    }
    // May be called again on a running hinge to replace its motor, as the limits test does to
    // reverse direction.
    static void Drive(HingeJoint& hinge, float targetDegreesPerSecond, float force, bool freeSpin) {
        hinge.SetUseMotor(true);
        hinge.SetMotor(JointMotor{.targetVelocity = targetDegreesPerSecond, .force = force, .freeSpin = freeSpin});
    }
};

// --- breaking -----------------------------------------------------------------------------------

struct BreakCase {
    const char* name;
    float mass;   // kg hanging 0.5 m below the anchor: the hinge carries its weight
    float twist;  // N*m about y, across the hinge axis, every step: the hinge must resist it
    float breakForce;
    float breakTorque;
    bool breaks;
};

class HingeJointBreakTest : public HingeJointTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(HingeJointBreakTest, HoldsBelowItsStrengthAndBreaksOnceAbove) {
    const BreakCase c = GetParam();
    Rigidbody& body = DynamicBox("Sign", {0, 5, 0}, Vector3::One(), c.mass);
    HingeJoint& hinge = body.Owner().AddComponent<HingeJoint>();
    // The anchor is in the middle of the box's top face, so the box hangs from it and does not
    // swing out of its starting pose.
    hinge.SetAnchor({0, 0.5f, 0});
    hinge.SetAxis({1, 0, 0});
    hinge.SetBreakForce(c.breakForce);
    hinge.SetBreakTorque(c.breakTorque);
    // The log sits on the joint's own object, where the break message is delivered.
    MessageLog& log = body.Owner().AddComponent<MessageLog>();
    for (int i = 0; i < 15; ++i) {
        // The torque is applied afresh before each step to keep a steady load on the hinge.
        body.AddTorque({0, c.twist, 0});
        Step();
    }
    if (!c.breaks) {
        EXPECT_TRUE(log.jointBreaks.empty()) << c.name;
        ASSERT_EQ(body.Owner().GetComponent<HingeJoint>(), &hinge);
        EXPECT_TRUE(hinge.IsActive());
        EXPECT_NEAR(body.Position().y, 5.0f, 0.01f) << c.name << ": held up";
        // Only without a twist is the reported force compared with the weight: 9.81 N for 1 kg,
        // 98.1 N for 10 kg, within 5 percent.
        if (c.twist == 0) {
            EXPECT_NEAR(hinge.CurrentForce().y, 9.81f * c.mass, 0.05f * 9.81f * c.mass);
        }
        return;
    }
    // The loop keeps stepping after the break, so this also shows that the message is not
    // repeated.
    ASSERT_EQ(log.jointBreaks.size(), 1u) << c.name;
    // Each breaking case has one finite limit and the other infinite, so the minimum picks the one
    // that gave way: min(5, INF) = 5.
    EXPECT_GT(log.jointBreaks.front(), std::min(c.breakForce, c.breakTorque)) << "reports what broke it";
    EXPECT_EQ(body.Owner().GetComponent<HingeJoint>(), nullptr) << "removed after the notification";
    EXPECT_LT(body.Position().y, 4.9f) << c.name << ": falls once free";
}

// The limits lie on either side of the loads: 1 kg weighs 9.81 N, between 5 and 20, and 10 kg
// weighs 98.1 N, above 50. Likewise the twists of 2 and 20 N*m enclose the torque limit of 5.
INSTANTIATE_TEST_SUITE_P(HingeJoint, HingeJointBreakTest,
                         ::testing::Values(BreakCase{"light load, strong joint", 1, 0, 20, INF, false},
                                           BreakCase{"light load, weak joint", 1, 0, 5, INF, true},
                                           BreakCase{"heavy load, unbreakable", 10, 0, INF, INF, false},
                                           BreakCase{"heavy load, breaks", 10, 0, 50, INF, true},
                                           BreakCase{"twist below the torque limit", 1, 2, INF, 5, false},
                                           BreakCase{"twist above the torque limit", 1, 20, INF, 5, true}));

// --- motor --------------------------------------------------------------------------------------

struct MotorCase {
    float target;    // degrees/s
    bool connected;  // to a second free body instead of the world
};

class HingeJointMotorTest : public HingeJointTest, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(HingeJointMotorTest, MotorReachesItsTargetVelocityTurningByTheRightHandRule) {
    const MotorCase c = GetParam();
    Rigidbody& wheel = DynamicBox("Wheel", {0, 2, 0});
    HingeJoint& hinge = Wheel(wheel);
    Rigidbody* other = nullptr;
    if (c.connected) {
        other = &DynamicBox("Frame", {3, 2, 0});
        // The second body is as free as the wheel: gravity would pull on the pair and drag would
        // slow its turning.
        other->SetUseGravity(false);
        other->SetAngularDrag(0);
        hinge.SetConnectedBody(other);
    }
    Drive(hinge, c.target, 50, false);
    Step(25);
    EXPECT_NEAR(hinge.Velocity(), c.target, 0.5f);
    Vector3 relative = wheel.AngularVelocity();
    // With two free bodies the motor turns both in opposite directions, so its target is the
    // difference of their speeds and not the wheel's own speed.
    if (other != nullptr) relative -= other->AngularVelocity();
    EXPECT_NEAR(relative.z * DEGREES, c.target, 0.5f) << "positive turns counter-clockwise about +z";
    EXPECT_NEAR(relative.x, 0.0f, 1e-3f);
    EXPECT_NEAR(relative.y, 0.0f, 1e-3f);
    // A product above zero means equal signs, which covers the negative target too. Half a second
    // turns the wheel by at most about 90 degrees, so the angle cannot wrap round and change sign.
    EXPECT_GT(hinge.Angle() * c.target, 0.0f) << "the angle grows in the direction of turning";
}

INSTANTIATE_TEST_SUITE_P(HingeJoint, HingeJointMotorTest,
                         ::testing::Values(MotorCase{90, false}, MotorCase{-180, false}, MotorCase{120, true}));

struct FreeSpinCase {
    const char* name;
    bool freeSpin;
    float initial;   // degrees/s
    float expected;  // after half a second of a 90 degrees/s motor
};

class HingeJointFreeSpinTest : public HingeJointTest, public ::testing::WithParamInterface<FreeSpinCase> {};

TEST_P(HingeJointFreeSpinTest, FreeSpinningMotorOnlyEverSpeedsUp) {
    const FreeSpinCase c = GetParam();
    Rigidbody& wheel = DynamicBox("Wheel", {0, 2, 0});
    HingeJoint& hinge = Wheel(wheel);
    Drive(hinge, 90, 50, c.freeSpin);
    // The body takes radians per second: 300 degrees/s becomes about 5.24.
    wheel.SetAngularVelocity({0, 0, c.initial / DEGREES});
    float slowest = INF;
    for (int i = 0; i < 25; ++i) {
        Step();
        // Tracked at every step because the final speed alone would not reveal a dip that was made
        // up later.
        slowest = std::min(slowest, hinge.Velocity());
    }
    EXPECT_NEAR(hinge.Velocity(), c.expected, 0.5f) << c.name;
    // Only a wheel that starts above the 90 degrees/s target can show braking; the slower ones are
    // meant to change speed.
    if (c.freeSpin && c.initial > 90) {
        EXPECT_GT(slowest, c.initial - 0.5f) << "never braked";
    }
}

// The first and last cases differ only in the free spin flag: from 300 degrees/s one keeps its
// speed and the other is brought down to 90.
INSTANTIATE_TEST_SUITE_P(HingeJoint, HingeJointFreeSpinTest,
                         ::testing::Values(FreeSpinCase{"free, faster: coasts", true, 300, 300},
                                           FreeSpinCase{"free, at rest: speeds up", true, 0, 90},
                                           FreeSpinCase{"free, backwards: drives", true, -200, 90},
                                           FreeSpinCase{"driven, faster: brakes", false, 300, 90}));

TEST_F(HingeJointTest, LimitsStopTheMotorAtTheirEnds) {
    Rigidbody& limited = DynamicBox("Limited", {0, 2, 0});
    HingeJoint& stopped = Wheel(limited);
    stopped.SetUseLimits(true);
    stopped.SetLimits({.min = -30, .max = 45});
    Drive(stopped, 180, 50, false);
    // A second wheel with the same motor but no limits shows that the motor could have gone well
    // past 45 degrees.
    Rigidbody& free = DynamicBox("Free", {5, 2, 0});
    HingeJoint& turning = Wheel(free);
    Drive(turning, 180, 50, false);
    Step(30);  // 0.6 s at 180 degrees/s: about 100 degrees unless stopped
    EXPECT_NEAR(stopped.Angle(), 45.0f, 3.0f);
    EXPECT_GT(turning.Angle(), 80.0f);
    // Reversing sends the wheel from one end to the other: 75 degrees, about 0.42 s at full speed,
    // so 30 steps are enough.
    Drive(stopped, -180, 50, false);
    Step(30);
    EXPECT_NEAR(stopped.Angle(), -30.0f, 3.0f);
}

}  // namespace
