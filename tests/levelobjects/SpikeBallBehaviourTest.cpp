// The spiked ball of the real template: pushed 0.2 s after it appears, nudged towards its
// channel's middle when it stalls (at most once per 21 frames), its rolling volume following its
// speed; a ball appearing after a checkpoint has been passed lies still and silent.
#include "levelobjects/SpikeBallBehaviour.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

class SpikeBallBehaviourTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Road(-20, 20);
    }
    static SpikeBallBehaviour& Ball(GameObject& piece) { return *piece.GetComponent<SpikeBallBehaviour>(); }
    static engine::Rigidbody& Body(GameObject& piece) { return *Ball(piece).rb; }
};

TEST_F(SpikeBallBehaviourTest, ThePushComesAFifthOfASecondAfterTheBallAppears) {
    Run({-30, 0.5f, 0}, false);
    GameObject& piece = Place("SpikeBall", {0, 0, 0});
    Seconds(0.18f);
    EXPECT_NEAR(Body(piece).Velocity().x, 0.0f, 0.01f);
    Seconds(0.06f);
    // 60 N*s on 20 kg: 3 m/s, less what the road's grip turns into spin (a rolling ball keeps 5/7).
    const float pushed = Ball(piece).force.x / Body(piece).Mass();
    EXPECT_GT(Body(piece).Velocity().x, pushed * 5.0f / 7.0f - 0.05f);
    EXPECT_LT(Body(piece).Velocity().x, pushed + 0.05f);
    Seconds(4.0f);
    EXPECT_LT(Body(piece).Position().x, 3.0f) << "kept in its channel by the bumps";
    EXPECT_GT(Body(piece).Position().x, -3.0f);
}

TEST_F(SpikeBallBehaviourTest, ABallAppearingAfterACheckpointLiesStillAndSilent) {
    MyGameManager& run = Run({-30, 0.5f, 0}, false);
    run.CheckPointPostion = {15, 1, 0};
    ASSERT_TRUE(run.AnyCheckpointPassed());
    GameObject& piece = Place("SpikeBall", {0, 0, 0});
    engine::AudioSource& rolling = *Ball(piece).As;
    Seconds(1.0f);
    EXPECT_FALSE(Ball(piece).Enabled());
    rolling.volume = 0.42f;
    EXPECT_LT(Body(piece).Velocity().Magnitude(), 0.05f);
    Body(piece).SetVelocity({12, 0, 0});  // rolling after all: the volume is no longer followed
    Seconds(0.1f);
    EXPECT_EQ(rolling.volume, 0.42f);
    EXPECT_EQ(log.Count("Add Force222"), 0u);
}

struct VolumeCase {
    float speed;  // m/s
    float volume;
};

class SpikeBallVolumeTest : public SpikeBallBehaviourTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SpikeBallVolumeTest, TheRollingVolumeFollowsTheSpeed) {
    GameObject& piece = Place("SpikeBall", {0, 0, 0}, 0.0f, [](GameObject& p) {
        Ball(p).DivideBy = 20.0f;
        Ball(p).force = Vector3::Zero();
    });
    Step();
    // Flying free above the course at the speed of the case.
    Body(piece).SetUseGravity(false);
    Body(piece).GetTransform().SetPosition({0, 10, 0});
    Body(piece).SetVelocity({GetParam().speed, 0, 0});
    Step(2);
    EXPECT_NEAR(Ball(piece).magnitude, GetParam().speed / 20.0f, 1e-3f);
    EXPECT_NEAR(Ball(piece).As->volume, GetParam().volume, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpikeBallVolumeTest,
                         ::testing::Values(VolumeCase{5, 0}, VolumeCase{10, 0.25f}, VolumeCase{19, 0.475f},
                                           VolumeCase{20, 1}, VolumeCase{30, 1}));

struct KickCase {
    const char* name;
    float localX;  // where the ball stalls, below the track
    float sign;    // of the nudge along x
};

class SpikeBallKickTest : public SpikeBallBehaviourTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(SpikeBallKickTest, AStalledBallIsNudgedTowardsTheMiddleAtMostOncePer21Frames) {
    GameObject& piece = Place("SpikeBall", {0, 0, 0});
    Seconds(0.5f);  // pushed, and more than 20 frames on
    engine::Rigidbody& ball = Body(piece);
    engine::Transform& track = Below(piece, "Track").GetTransform();
    // Held still where the case says: the kick of the next frame shows in the step after it.
    ball.GetTransform().SetPosition(track.TransformPoint({GetParam().localX, 0.8f, 0}));
    ball.SetVelocity({});
    ball.SetAngularVelocity({});
    Step(2);
    const float kick = Ball(piece).force.x / SpikeBallBehaviour::KICK_SHARE / ball.Mass();
    // Towards the middle, by the kick less what the road's grip turns into spin.
    EXPECT_GT(ball.Velocity().x * GetParam().sign, kick * 5.0f / 7.0f - 0.02f);
    EXPECT_LT(ball.Velocity().x * GetParam().sign, kick + 0.02f);
    EXPECT_EQ(log.Count("LEVEL: Add Force222"), 1u);
    // Held stalled for two seconds: a kick every 21 frames.
    log.Clear();
    for (int frame = 0; frame < 100; ++frame) {
        ball.GetTransform().SetPosition(track.TransformPoint({GetParam().localX, 0.8f, 0}));
        ball.SetVelocity({});
        Step();
    }
    EXPECT_NEAR(static_cast<double>(log.Count("LEVEL: Add Force222")), 100.0 / 21.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sides, SpikeBallKickTest,
                         ::testing::Values(KickCase{"Behind", 0.2f, 1.0f}, KickCase{"Ahead", 2.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpikeBallBehaviourTest, ABallThatIsNotSetSaysSoOnce) {
    errorsExpected = true;
    Place("SpikeBall", {0, 0, 0}, 0.0f, [](GameObject& p) { Ball(p).rb = nullptr; });
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SpikeBallBehaviour on 'SpikeBall': rb is not set"), 1u);
}

}  // namespace
}  // namespace vexmoor
