// The magnet of the challenge family's real template: its pull at several places (a ball tagged as
// the barrel, whose one-step velocity change shows the force), the pause after the barrel's touch
// counted in physics steps, and the real player rolling into real magnets: the barrel's touch
// pauses it, the rider's touch ends the run, paused or not.
#include "levelobjects/MagnetBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/Helpers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "support/ChallengePiecesTestSupport.h"
#include "support/LevelPlaySupport.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::FloatingBall;
using testsupport::PlacePiece;

constexpr float BALL_MASS = 10.0f;  // kg
constexpr float STEP = 0.02f;       // s

MagnetBehaviour& MagnetOf(GameObject& piece) {
    return *piece.GetComponent<MagnetBehaviour>();
}

// --- the pull and the pause, on a ball tagged as the barrel ------------------------------------

class MagnetPullTest : public testsupport::LevelTest {
protected:
    // A magnet hung with its poles at `at` (or stood in a floor, turned 180 degrees), strength 10,
    // its reach widened so that the whole table fits in it.
    GameObject& Magnet(Vector3 at, float degrees = 0.0f) {
        GameObject& magnet = PlacePiece(Assets(), "Magnet", at, degrees);
        MagnetOf(magnet).strength = 10.0f;
        auto reach = magnet.GetComponents<engine::BoxCollider>();
        EXPECT_EQ(reach.size(), 2u) << "the body, then the reach";
        EXPECT_TRUE(reach.back()->IsTrigger());
        reach.back()->SetSize({12.0f, 6.0f, 4.0f});
        return magnet;
    }

    engine::LogCapture log;
};

struct PullCase {
    const char* name;
    float degrees;  // 0: hung above, poles down; 180: stood in the floor, poles up
    Vector3 barrel;
    float force;  // N, expected
};

class MagnetPullTable : public MagnetPullTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(MagnetPullTable, PullsTheBarrelTowardsTheCentreWeakeningAlongTheCourseOnly) {
    const PullCase& c = GetParam();
    GameObject& magnet = Magnet({0.0f, c.degrees == 0.0f ? 4.0f : 0.0f, 0.0f}, c.degrees);
    engine::Rigidbody& barrel = FloatingBall("Barrel", std::string(Helpers::BARREL_TAG), c.barrel, 0.5f, BALL_MASS);
    Step();  // the barrel is seen entering the reach after this step
    MagnetBehaviour& pull = MagnetOf(magnet);
    ASSERT_TRUE(pull.isEntered);
    ASSERT_EQ(pull.BarrelRB.Get(), &barrel);
    EXPECT_EQ(barrel.Velocity(), Vector3::Zero()) << "no pull before the entry is known";

    Step();
    EXPECT_NEAR(pull.currentStrength, c.force, 1e-4f);
    const Vector3 centre = pull.Center->GetTransform().Position();
    const Vector3 expected = (centre - c.barrel).Normalized() * (c.force * STEP / BALL_MASS);
    const Vector3 got = barrel.Velocity();
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Places, MagnetPullTable,
    ::testing::Values(PullCase{"StraightBelow", 0, {0.0f, 1.5f, 0.0f}, 10.0f},
                      PullCase{"OneAlong", 0, {1.0f, 1.5f, 0.0f}, 5.0f},
                      PullCase{"FourBack", 0, {-4.0f, 2.0f, 0.0f}, 2.0f},
                      // Height and depth do not weaken it, but the pull points at the centre in 3D.
                      PullCase{"OneAlongLowAndAcross", 0, {1.0f, -1.0f, 1.5f}, 5.0f},
                      PullCase{"FloorMagnetOneBack", 180, {-1.0f, 3.0f, 0.0f}, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnetPullTest, OnlyTheBarrelInsideTheReachIsPulled) {
    GameObject& magnet = Magnet({0.0f, 4.0f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    engine::Rigidbody& stone = FloatingBall("Stone", "Untagged", {1.0f, 1.5f, 0.0f});
    engine::Rigidbody& outside = FloatingBall("Barrel", std::string(Helpers::BARREL_TAG), {8.0f, 1.5f, 0.0f});
    Step(3);
    EXPECT_FALSE(pull.isEntered);
    EXPECT_EQ(stone.Velocity(), Vector3::Zero());
    EXPECT_EQ(outside.Velocity(), Vector3::Zero());

    // In, then out again: the pull stops, the body is remembered.
    outside.GetTransform().SetPosition({2.0f, 1.5f, 0.0f});
    Step(2);
    EXPECT_TRUE(pull.isEntered);
    EXPECT_LT(outside.Velocity().x, 0.0f) << "drawn back towards the centre";
    outside.GetTransform().SetPosition({8.0f, 1.5f, 0.0f});
    Step();  // the step that finds it gone still pulls
    EXPECT_FALSE(pull.isEntered);
    outside.SetVelocity(Vector3::Zero());
    Step();
    EXPECT_EQ(pull.BarrelRB.Get(), &outside);
    EXPECT_EQ(outside.Velocity(), Vector3::Zero());
}

TEST_F(MagnetPullTest, TheBarrelsTouchSilencesItForOneAndAHalfSecondsOfPhysicsOnce) {
    GameObject& magnet = Magnet({0.0f, 4.0f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    ASSERT_TRUE(pull.PS->ActiveSelf());
    Step();  // the hum starts with the magnet
    ASSERT_TRUE(pull.As->IsPlaying());
    const Vector3 below{0.0f, 1.5f, 0.0f};
    const Vector3 touching{0.0f, 3.52f, 0.0f};  // the ball's top just into the poles
    engine::Rigidbody& barrel = FloatingBall("Barrel", std::string(Helpers::BARREL_TAG), touching);
    auto backBelow = [&] {
        barrel.GetTransform().SetPosition(below);
        barrel.SetVelocity(Vector3::Zero());
    };
    Step();
    ASSERT_TRUE(pull.StopMagnet) << "the barrel's touch";
    EXPECT_FALSE(pull.PS->ActiveSelf());
    EXPECT_FALSE(pull.As->IsPlaying());
    backBelow();

    int paused = 1;  // the touching step's own FixedUpdate ran before the touch was known
    for (; pull.StopMagnet && paused < 200; ++paused) {
        if (paused == 30) {
            // Touched again meanwhile: the time left stays as it is.
            barrel.GetTransform().SetPosition(touching);
            Step();
            EXPECT_TRUE(pull.StopMagnet);
            backBelow();
            continue;
        }
        Step();
        if (pull.StopMagnet) {
            EXPECT_EQ(barrel.Velocity(), Vector3::Zero()) << "no pull while paused, step " << paused;
        }
    }
    // 75 steps of 0.02 s make 1.5 s; the float sum lands on either side of 0.
    EXPECT_GE(paused, 76);
    EXPECT_LE(paused, 77);
    EXPECT_EQ(barrel.Velocity(), Vector3::Zero()) << "nor in the step the pause ends";
    EXPECT_TRUE(pull.PS->ActiveSelf());
    EXPECT_TRUE(pull.As->IsPlaying());
    EXPECT_FLOAT_EQ(pull.StopTimer, MagnetBehaviour::PAUSE_SECONDS);
    Step();
    EXPECT_GT(barrel.Velocity().y, 0.0f) << "pulling again";
}

TEST_F(MagnetPullTest, AMagnetWithoutItsCentreSaysSoOnceAndDoesNotPull) {
    GameObject& magnet = GameObject::Create("BareMagnet");
    magnet.SetActive(false);
    magnet.GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    auto& reach = magnet.AddComponent<engine::BoxCollider>();
    reach.SetSize({6.0f, 6.0f, 4.0f});
    reach.SetCenter({0.0f, -3.0f, 0.0f});
    reach.SetTrigger(true);
    magnet.AddComponent<MagnetBehaviour>().strength = 10.0f;
    magnet.SetActive(true);
    engine::Rigidbody& barrel = FloatingBall("Barrel", std::string(Helpers::BARREL_TAG), {0.0f, 2.0f, 0.0f});
    Step(5);
    EXPECT_TRUE(magnet.GetComponent<MagnetBehaviour>()->isEntered);
    EXPECT_EQ(barrel.Velocity(), Vector3::Zero());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "magnet BareMagnet is missing Center, As, PS"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u) << "said once, nothing failing per step";
}

// --- who touched: the body a contact names -----------------------------------------------------

class MagnetTouchTest : public MagnetPullTest {
protected:
    void SetUp() override {
        MagnetPullTest::SetUp();
        // The rider's health needs its run: one waiting for a player on an empty level.
        MakeManager([this](MyGameManager& manager) { manager.TestLevel = &MakeTemplate("EmptyLevel"); });
    }
    // A body like the rider's: one compound named "AnimatedModel" whose colliders are its bones.
    engine::Rigidbody& Rider(Vector3 headAt) {
        GameObject& rider = GameObject::Create(std::string(Helpers::ANIMATED_MODEL));
        rider.GetTransform().SetPosition(headAt - Vector3{0.0f, 1.0f, 0.0f});
        GameObject& head = GameObject::Create("mixamorig:Head");
        head.SetTag(std::string(Helpers::SKELETON_TAG));
        head.GetTransform().SetParent(&rider.GetTransform(), false);
        head.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        head.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        auto& body = rider.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
};

TEST_F(MagnetTouchTest, TheRidersBonesAndTheBarrelTouchingInOneStepBothCount) {
    GameObject& magnet = Magnet({0.0f, 4.0f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    // The poles' face is y = 4 from x = -0.7 to 0.7.
    Rider({-0.4f, 3.85f, 0.0f});
    FloatingBall("Barrel", std::string(Helpers::BARREL_TAG), {0.4f, 3.55f, 0.0f});
    ASSERT_NE(MyGameManager::GetInstance()->getGameStatus(), GameStatus::GameLost);
    Step();
    EXPECT_TRUE(pull.StopMagnet) << "the barrel's touch";
    EXPECT_EQ(MyGameManager::GetInstance()->getGameStatus(), GameStatus::GameLost) << "the rider's touch";
}

TEST_F(MagnetTouchTest, OtherBodiesTouchingItChangeNothing) {
    GameObject& magnet = Magnet({0.0f, 4.0f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    FloatingBall("Stone", "Untagged", {0.4f, 3.55f, 0.0f});
    // A loose bone (the ragdoll's have bodies of their own) is not the rider's body.
    FloatingBall("mixamorig:Head", std::string(Helpers::SKELETON_TAG), {-0.4f, 3.55f, 0.0f});
    Step(2);
    EXPECT_FALSE(pull.StopMagnet);
    EXPECT_NE(MyGameManager::GetInstance()->getGameStatus(), GameStatus::GameLost);
}

// --- the real player rolling into real magnets, in the first beach level -----------------------

constexpr float MAGNET_X = 8.0f;  // on the first floor of the level, which runs from -6 to 26 at y = 0

class MagnetRideTest : public testsupport::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        Load(Helpers::EASY_MODE);
        StartRun();
        // The run's start in slow motion is over: steps of 0.02 s from here.
        ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 600));
    }

    engine::Rigidbody& Body(const std::string& path) {
        return *Below(*Manager().currentPlayer, path).GetComponent<engine::Rigidbody>();
    }

    // The player set down 3 m before the magnet and rolling at it at `speed` m/s.
    void RollAt(float speed) {
        Carry({MAGNET_X - 3.0f, 0.5f, 0.0f});
        engine::Rigidbody& barrel = Body("Barrel");
        barrel.SetVelocity({speed, 0.0f, 0.0f});
        barrel.SetAngularVelocity({0.0f, 0.0f, -speed / 0.5f});
        Body(std::string(Helpers::ANIMATED_MODEL)).SetVelocity({speed, 0.0f, 0.0f});
    }
    float BarrelX() { return Body("Barrel").Position().x; }

    // Runs until the run is lost; the frames from the rider's first hurting touch to the loss
    // (contact damage alone takes 0.6 s of touching), or -1 when it is not lost in `maxFrames`.
    int FramesFromFirstTouchToDeath(
        int maxFrames, const std::function<void()>& eachFrame = [] {}) {
        int touched = -1;
        for (int frame = 0; frame < maxFrames; ++frame) {
            eachFrame();
            if (touched < 0 && CollisionTime().Value > 0.0f) touched = frame;
            if (Status() == GameStatus::GameLost) return frame - touched;
            engine_->RunFrame();
        }
        return -1;
    }
};

// Stood in the floor, poles up: flush with it, or showing as a low bump.
class MagnetInTheFloor : public MagnetRideTest, public ::testing::WithParamInterface<float> {};

TEST_P(MagnetInTheFloor, TheBarrelRollingOverItPausesItAndTheRiderRidesOn) {
    GameObject& magnet = PlacePiece(Assets(), "Magnet", {MAGNET_X, GetParam(), 0.0f}, 180.0f);
    MagnetBehaviour& pull = MagnetOf(magnet);
    RollAt(3.0f);
    ASSERT_TRUE(RunUntil([&] { return pull.StopMagnet; }, 120)) << "the barrel touched the poles";
    EXPECT_EQ(Status(), GameStatus::GameRunning) << "the barrel's touch is not the rider's";
    EXPECT_LT(std::abs(BarrelX() - MAGNET_X), 1.5f);
    EXPECT_FALSE(pull.PS->ActiveSelf());
    EXPECT_TRUE(pull.isEntered);
    EXPECT_EQ(pull.BarrelRB->Owner().Name(), "Barrel");
}

INSTANTIATE_TEST_SUITE_P(Heights, MagnetInTheFloor, ::testing::Values(0.0f, 0.15f), [](const auto& info) {
    return info.param == 0.0f ? std::string("Flush") : std::string("Bump");
});

// Hung low over the floor: the rider's head meets its side while the barrel passes under it.
class MagnetRiderTouch : public MagnetRideTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MagnetRiderTouch, TheRidersTouchEndsTheRunPausedOrNot) {
    GameObject& magnet = PlacePiece(Assets(), "Magnet", {MAGNET_X, 2.3f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    pull.strength = 0.0f;  // nothing lifts the barrel: only the rider reaches the magnet
    pull.StopMagnet = GetParam();
    RollAt(3.0f);
    EXPECT_EQ(FramesFromFirstTouchToDeath(120), 0) << "the rider's first touch kills";
    EXPECT_LT(BarrelX(), MAGNET_X + 1.0f) << "at the magnet, not somewhere further on";
    // Each bone that touched dies once more: 1000 s of contact, beyond what touching ever adds up to.
    EXPECT_GE(CollisionTime().Value, Manager()._Health->timeToDeath);
}

INSTANTIATE_TEST_SUITE_P(Paused, MagnetRiderTouch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Paused") : std::string("Pulling"); });

TEST_F(MagnetRideTest, AWallMagnetMetByBarrelAndRiderTogetherPausesAndKills) {
    // Turned to face the player, from 0.6 m to 2 m over the floor: the barrel strikes its lower
    // edge and the rider, thrown on, its upper part.
    GameObject& magnet = PlacePiece(Assets(), "Magnet", {MAGNET_X, 1.3f, 0.0f}, -90.0f);
    MagnetBehaviour& pull = MagnetOf(magnet);
    RollAt(4.0f);
    ASSERT_TRUE(RunUntil([&] { return pull.StopMagnet && Status() == GameStatus::GameLost; }, 120))
        << "paused " << pull.StopMagnet << ", status " << static_cast<int>(Status()) << ", barrel at " << BarrelX();
}

TEST_F(MagnetRideTest, AStrongMagnetOverheadLiftsTheBarrelUntilTheRiderHitsIt) {
    GameObject& magnet = PlacePiece(Assets(), "Magnet", {MAGNET_X, 3.4f, 0.0f});
    MagnetBehaviour& pull = MagnetOf(magnet);
    Carry({MAGNET_X, 0.5f, 0.0f});
    float highest = 0.0f;
    EXPECT_EQ(FramesFromFirstTouchToDeath(300, [&] { highest = std::max(highest, Body("Barrel").Position().y); }), 0);
    EXPECT_GT(highest, 0.8f) << "lifted off the floor";
    EXPECT_GT(pull.currentStrength, 1400.0f) << "more than the weight of barrel and rider";
}

}  // namespace
}  // namespace vexmoor
