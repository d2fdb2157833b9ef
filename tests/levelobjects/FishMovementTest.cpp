// The real fish: idle (neither leaping nor turning) while the run is not running; once it runs, a
// leap on the first step and then every ResetTime, each from the starting pose with the impulse
// axis * Force; facing directly away from its Turret; and a fish in mid-leap when the run is lost
// finishing its flight under physics alone.
#include "levelobjects/FishMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "support/WaterTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::water::Frames;
using testsupport::water::STEP;

constexpr float GRAVITY = 9.81f;

class FishMovementTest : public testsupport::water::WaterTest {
protected:
    static FishMovement& Fish(GameObject& piece) { return *Below(piece, "Fish").GetComponent<FishMovement>(); }
    static engine::Rigidbody& Body(GameObject& piece) {
        return *Below(piece, "Fish").GetComponent<engine::Rigidbody>();
    }
    static Vector3 Forward(GameObject& piece) {
        return Below(piece, "Fish").GetTransform().Rotation() * Vector3{0, 0, 1};
    }
};

TEST_F(FishMovementTest, AFishStaysIdleWhileTheRunIsNotRunning) {
    MyGameManager& run = Run();
    run.SetGameStatus(GameStatus::GameSpawning, false);
    GameObject& piece = Place("Fish", {0, -1, 0});
    engine::Rigidbody& body = Body(piece);
    body.SetUseGravity(false);  // gravity alone would move it; the fish must not
    const engine::Quaternion rotation = body.Rotation();
    Step(Frames(4.0f));
    EXPECT_NEAR((body.Position() - Vector3{0, -1, 0}).Magnitude(), 0.0f, 1e-4f) << "no leap";
    EXPECT_NEAR(engine::Quaternion::Angle(body.Rotation(), rotation), 0.0f, 0.01f) << "not turned";
    EXPECT_FLOAT_EQ(Fish(piece).deltaTime, Fish(piece).ResetTime) << "its clock stands";
}

TEST_F(FishMovementTest, LeapsOnTheFirstRunningStepAndEveryResetTimeFromItsStart) {
    Run();
    const Vector3 start{4, -1.5f, 0};
    GameObject& piece = Place("Fish", start);
    const FishMovement& fish = Fish(piece);
    engine::Rigidbody& body = Body(piece);
    const float expectedSpeed = fish.Force * fish.axis.Magnitude() / body.Mass();
    ASSERT_GT(expectedSpeed, 3.0f) << "the template's leap clears the water";
    Step();
    Step();
    // The impulse, then gravity for the step.
    const Vector3 v = body.Velocity();
    EXPECT_NEAR(v.x, fish.axis.x * fish.Force / body.Mass(), 0.02f);
    EXPECT_NEAR(v.y, fish.axis.y * fish.Force / body.Mass() - GRAVITY * STEP, 0.25f);

    // The fish rises and falls between leaps; each leap starts again from where it began.
    std::vector<int> resets;
    float highest = start.y;
    float previousSpeed = body.Velocity().y;
    for (int frame = 0; frame < Frames(3.5f * fish.ResetTime); ++frame) {
        Step();
        highest = std::max(highest, body.Position().y);
        const float speed = body.Velocity().y;
        if (speed > previousSpeed + 1.0f) resets.push_back(frame);  // kicked up again
        previousSpeed = speed;
    }
    const float rise = (fish.axis.y * expectedSpeed / fish.axis.Magnitude());
    EXPECT_NEAR(highest - start.y, rise * rise / (2 * GRAVITY), 0.2f);
    ASSERT_EQ(resets.size(), 3u);
    for (std::size_t i = 1; i < resets.size(); ++i) {
        EXPECT_NEAR((resets[i] - resets[i - 1]) * STEP, fish.ResetTime, 2 * STEP);
    }
}

TEST_F(FishMovementTest, TheFishFacesDirectlyAwayFromItsTurret) {
    Run();
    GameObject& piece = Place("Fish", {0, -1, 0});
    GameObject& turret = Below(piece, "Turret");
    for (int frame = 0; frame < Frames(1.0f); ++frame) {
        Step();
        if (frame < 2) continue;  // the turn follows a step behind the body
        const Vector3 away = (Body(piece).Position() - turret.GetTransform().Position()).Normalized();
        const float angle = std::acos(std::fmin(1.0f, Vector3::Dot(Forward(piece), away))) * 57.2958f;
        EXPECT_LT(angle, 12.0f) << "frame " << frame;
    }
    // A turret moved aside turns the fish with it.
    turret.GetTransform().SetPosition(Body(piece).Position() + Vector3{-3, 0, 0});
    Step(3);
    EXPECT_GT(Forward(piece).x, 0.9f);
}

TEST_F(FishMovementTest, AFishInMidLeapWhenTheRunIsLostFlysOnUnderPhysicsAlone) {
    MyGameManager& run = Run();
    GameObject& piece = Place("Fish", {0, -1, 0});
    engine::Rigidbody& body = Body(piece);
    Step(Frames(0.3f));
    const Vector3 v0 = body.Velocity();
    ASSERT_GT(v0.y, 1.0f) << "in mid-leap";
    run.SetGameStatus(GameStatus::GameLost, false);
    const engine::Quaternion rotation = body.Rotation();
    Step(Frames(4.0f));
    // Ballistic: gravity alone changed its speed, with no new leap.
    EXPECT_NEAR(body.Velocity().y, v0.y - GRAVITY * 4.0f, 0.3f);
    EXPECT_NEAR(body.Velocity().x, v0.x, 0.05f);
    EXPECT_LT(body.Position().y, -20.0f) << "fell on, not put back";
    EXPECT_NEAR(engine::Quaternion::Angle(body.Rotation(), rotation), 0.0f, 1.0f) << "no longer turned";
}

}  // namespace
}  // namespace vexmoor
