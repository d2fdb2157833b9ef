// The steering in a level run: the start event releases the barrel, the rider's lean turns it
// about its own axis, its speeds are published every frame, and after the finish the barrel stops
// and the rider turns back upright.
#include "player/PlayerMovementScript.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "support/BarrelTestSupport.h"
#include "support/Near.h"

namespace {

using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::barrel::BARREL_ACCELERATION;
using vexmoor::testsupport::barrel::BarrelTest;
using vexmoor::testsupport::barrel::Lean;
using vexmoor::testsupport::barrel::NO_SPIN;
using vexmoor::testsupport::barrel::STEP;

class PlayerMovementScriptTest : public BarrelTest {};

TEST_F(PlayerMovementScriptTest, DisabledMovementScriptIgnoresTheStart) {
    MyGameManager& manager = SpawnPlayer({});
    Movement(manager).SetEnabled(false);
    StartRun();
    ASSERT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    EXPECT_FALSE(RiderBody(manager).UseGravity());
    EXPECT_LE(BarrelBody(manager).MaxAngularVelocity(), NO_SPIN);
}

// --- the lean turns the barrel

struct LeanCase {
    const char* name;
    float riderX;  // rider's x relative to the barrel
    float q;       // x of the rider's rotation quaternion
    float expectedAngle;
};

class BarrelLeanTest : public BarrelTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(BarrelLeanTest, LeanGivesAnAngularAccelerationAboutTheBarrelsOwnAxis) {
    const LeanCase& c = GetParam();
    // The barrel is turned about y so that its own z axis is not the world's: the torque has to
    // follow the barrel. Its mass is not 1, and its inertia not unit: the acceleration must not
    // depend on either.
    const Quaternion turned = Quaternion::AngleAxis(30.0f, Vector3::Up());
    MyGameManager& manager = SpawnPlayer({.riderAt = Vector3{c.riderX, 1.2f, 0},
                                          .riderRotation = Lean(c.q),
                                          .barrelRotation = turned,
                                          .barrelMass = 7.0f});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    const Vector3 before = barrel.AngularVelocity();
    Step();
    const Vector3 acceleration = (barrel.AngularVelocity() - before) / STEP;
    const float expected = c.expectedAngle * BARREL_ACCELERATION;  // +-2 rad/s^2
    EXPECT_TRUE(Near(acceleration, turned * Vector3{0, 0, expected}, 1e-3f));
    EXPECT_FLOAT_EQ(Movement(manager).rotationAngle, c.expectedAngle);
}

INSTANTIATE_TEST_SUITE_P(Lean, BarrelLeanTest,
                         ::testing::Values(LeanCase{"Ahead", 0.3f, 0.1f, 0.1f},
                                           LeanCase{"LevelWithTheBarrel", 0.0f, 0.1f, 0.1f},
                                           LeanCase{"AheadLeaningTheOtherWay", 0.3f, -0.1f, 0.1f},
                                           LeanCase{"Behind", -0.3f, 0.1f, -0.1f},
                                           LeanCase{"BehindLeaningTheOtherWay", -0.3f, -0.1f, -0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovementScriptTest, BarrelSpeedsArePublishedEveryFrame) {
    MyGameManager& manager = SpawnPlayer({.riderRotation = Lean(0.1f)});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    // Rolling backwards, so that the rider stays ahead of the barrel and keeps pushing it on.
    barrel.SetVelocity({-3, 0, 0});
    barrel.SetAngularVelocity({0, 0, 1.5f});
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(Variable("BarrelSpeed").Value, barrel.Velocity().x);
        EXPECT_FLOAT_EQ(Variable("BarrelAngularSpeed").Value, barrel.AngularVelocity().z);
    }
    EXPECT_NEAR(Variable("BarrelSpeed").Value, -3.0f, 1e-4f);
    EXPECT_NEAR(Variable("BarrelAngularSpeed").Value, 1.5f + 5 * STEP * 2.0f, 1e-3f) << "the lean keeps pushing";
}

// --- at the finish

TEST_F(PlayerMovementScriptTest, AfterTheFinishTheBarrelStopsAndTheRiderTurnsBackUpright) {
    // Ahead of the barrel and clear of it: the rider falls once the run starts, and must not land
    // on anything while its turn is measured. It leans and also faces a little sideways, so that
    // its own x axis is not the world's.
    MyGameManager& manager = SpawnPlayer(
        {.riderAt = Vector3{2.5f, 1.2f, 0}, .riderRotation = Quaternion::Euler(23, 30, 0), .riderKinematic = false});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    Rigidbody& rider = RiderBody(manager);
    barrel.SetVelocity({3, 0, 0});
    barrel.SetAngularVelocity({0, 0, 5});
    rider.SetAngularVelocity({1, 0, 0});  // a tumble the finish must not let through
    Step();

    manager.SetGameStatus(GameStatus::LevelFinished, false);
    ASSERT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    Step();  // the first finished frame sets the bodies up; its turn applies at the next step
    EXPECT_EQ(Variable("BarrelAngularSpeed").Value, 0.0f);
    EXPECT_EQ(rider.Constraints(), engine::FREEZE_POSITION_Z);
    EXPECT_FLOAT_EQ(rider.AngularDrag(), 1000.0f);
    EXPECT_EQ(barrel.Constraints(), engine::FREEZE_ROTATION);

    float lean = rider.Rotation().x;
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        const Quaternion before = rider.Rotation();
        Step();
        // A turn about the rider's own x axis of -500 * q * (frame duration) degrees.
        const Quaternion expected = before * Quaternion::AngleAxis(-500.0f * before.x * STEP, Vector3::Right());
        EXPECT_LT(Quaternion::Angle(rider.Rotation(), expected), 0.01f);
        EXPECT_LT(rider.Rotation().x, lean) << "turning back towards upright";
        lean = rider.Rotation().x;
        EXPECT_LE(barrel.AngularVelocity().Magnitude(), NO_SPIN);
        EXPECT_EQ(Variable("BarrelAngularSpeed").Value, 0.0f);
        EXPECT_NEAR(Variable("BarrelSpeed").Value, 3.0f, 1e-3f) << "the barrel still reports its speed";
    }
}

}  // namespace
