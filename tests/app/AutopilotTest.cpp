// The autopilot's finger: every frame of a running level it reads the rider's lean and the
// barrel's speed and holds the right half of the screen (lean forward), the left half (lean back)
// or nothing, through the engine's input like a player's finger.
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "player/AnimatedModelScript.h"
#include "player/SpawnLocation.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

enum class Finger { None, Right, Left };

std::ostream& operator<<(std::ostream& out, Finger finger) {
    return out << (finger == Finger::Right ? "right" : finger == Finger::Left ? "left" : "none");
}

// A rotation whose quaternion has x component `q`: the rider's lean as the autopilot reads it.
engine::Quaternion Lean(float q) {
    return engine::Quaternion::AngleAxis(2.0f * std::asin(q) * 180.0f / 3.14159265f, Vector3::Right());
}

class AutopilotTest : public testsupport::LevelTest {
protected:
    void TearDown() override {
        if (autopilot_ != nullptr) engine_->RemoveSubsystem(*autopilot_);
        autopilot_.reset();
        LevelTest::TearDown();
    }

    // A level with a spawn point and a floating rider, spawned on the first frame; the run is not
    // started yet.
    MyGameManager& SpawnRider() {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition({0, 2, 0});
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
        GameObject& player = MakeTemplate("Player");
        GameObject& rider = MakeTemplateChild(player, std::string(Helpers::ANIMATED_MODEL));
        rider.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        rider.AddComponent<engine::Animator>();
        rider.AddComponent<AnimatedModelScript>();
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        engine_->RunFrame();
        EXPECT_NE(manager.GetAnimatedModel(), nullptr) << "no rider spawned";
        return manager;
    }

    void StartAutopilot(AutopilotSettings settings) {
        autopilot_ = std::make_unique<Autopilot>(settings);
        engine_->AddSubsystem(*autopilot_);
    }

    // Holds the rider at `lean` and the barrel at `speed` through one frame; the finger held after it.
    Finger Ride(const MyGameManager& manager, float lean, float speed) {
        Asset<FloatVariable>("Variables/BarrelSpeed").Value = speed;
        manager.GetAnimatedModel()->GetTransform().SetRotation(Lean(lean));
        engine_->RunFrame();
        return Held();
    }

    // The finger on the screen now, by the half it is on; a failure if both are.
    static Finger Held() {
        std::vector<Finger> down;
        for (int i = 0; i < engine::Input::TouchCount(); ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
            down.push_back(touch.position.x > engine::Screen::Width() / 2.0f ? Finger::Right : Finger::Left);
        }
        EXPECT_LE(down.size(), 1u) << "one finger at a time";
        return down.empty() ? Finger::None : down.front();
    }

    std::unique_ptr<Autopilot> autopilot_;
};

struct SteerCase {
    std::string name;
    float lean;   // the rider rotation's x component
    float speed;  // of the barrel along +x
    Finger finger;
    friend void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotSteerTest : public AutopilotTest, public ::testing::WithParamInterface<SteerCase> {};

// Without anticipation the finger follows the lean against the one wanted for the speed: a lean of
// 0.04 per unit/s of speed missing from 6, at most 0.12 either way, with 0.01 of slack.
TEST_P(AutopilotSteerTest, LeansTowardsTheLeanTheSpeedWants) {
    const SteerCase& c = GetParam();
    MyGameManager& manager = SpawnRider();
    manager.SetGameRunning();
    StartAutopilot({.leanRateGain = 0.0f});
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Ride(manager, c.lean, c.speed), c.finger);
    }
}

INSTANTIATE_TEST_SUITE_P(Leans, AutopilotSteerTest,
                         ::testing::Values(SteerCase{"AtCruiseSpeedUpright", 0.0f, 6.0f, Finger::None},
                                           SteerCase{"AtCruiseSpeedInsideTheSlack", 0.008f, 6.0f, Finger::None},
                                           SteerCase{"AtCruiseSpeedLeaningForward", 0.05f, 6.0f, Finger::Left},
                                           SteerCase{"AtCruiseSpeedLeaningBack", -0.05f, 6.0f, Finger::Right},
                                           SteerCase{"StandingStillUpright", 0.0f, 0.0f, Finger::Right},
                                           SteerCase{"StandingStillAtTheLargestLean", 0.12f, 0.0f, Finger::None},
                                           SteerCase{"TooFastUpright", 0.0f, 10.0f, Finger::Left},
                                           SteerCase{"SlightlySlowAtTheWantedLean", 0.04f, 5.0f, Finger::None}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return info.param.name; });

TEST_F(AutopilotTest, KeepsItsHandsOffOutsideARunningLevel) {
    MyGameManager& manager = SpawnRider();
    StartAutopilot({});
    EXPECT_EQ(Ride(manager, -0.1f, 0.0f), Finger::None) << "before the start";

    manager.SetGameRunning();
    ASSERT_EQ(Ride(manager, -0.1f, 0.0f), Finger::Right);
    manager.SetGameStatus(GameStatus::GameLost, false);
    EXPECT_EQ(Ride(manager, -0.1f, 0.0f), Finger::None) << "the finger lifts when the run is lost";
}

TEST_F(AutopilotTest, WithoutSteeringOnlyTheOpeningPushIsHeld) {
    MyGameManager& manager = SpawnRider();
    manager.SetGameRunning();
    StartAutopilot({.seed = 7, .maxOpeningPushFrames = 40, .steer = false});
    std::vector<Finger> held;
    for (int frame = 0; frame < 60; ++frame) held.push_back(Ride(manager, -0.1f, 0.0f));
    // One side held from the first frame for some frames, then nothing for the rest of the run.
    const auto firstNone = std::find(held.begin(), held.end(), Finger::None);
    ASSERT_NE(firstNone, held.end()) << "the push never ended";
    ASSERT_NE(firstNone, held.begin()) << "this seed must draw a push for the test to show one";
    for (auto it = held.begin(); it != firstNone; ++it) EXPECT_EQ(*it, held.front());
    for (auto it = firstNone; it != held.end(); ++it) EXPECT_EQ(*it, Finger::None);
    EXPECT_LE(firstNone - held.begin(), 40);
}

}  // namespace
}  // namespace vexmoor
