// The flying robot of the real template: a patrol of Postion along x or y and back, Time seconds
// each way, from where it was placed or from a given world start; as a kinematic body it shoves
// what it meets.
#include "levelobjects/FlyingRobot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::Frames;
using testsupport::hazards::HazardTest;

class FlyingRobotTest : public HazardTest {
protected:
    static FlyingRobot& Robot(GameObject& piece) { return *piece.GetComponent<FlyingRobot>(); }
};

struct PatrolCase {
    const char* name;
    FlyingRobot::Direction direction;
    float postion;
    Vector3 position;  // the designer's start; zero: where placed
    Vector3 start;     // world, where the patrol begins
    Vector3 end;       // world, after Time
};

class FlyingRobotPatrolTest : public FlyingRobotTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(FlyingRobotPatrolTest, ThePatrolGoesPostionAlongItsAxisAndBack) {
    const PatrolCase& c = GetParam();
    GameObject& piece = Place("FlyingRobot", {5, 1.8f, 0}, 0.0f, [&](GameObject& p) {
        Robot(p)._Direction = c.direction;
        Robot(p).Postion = c.postion;
        Robot(p).position = c.position;
        Robot(p).Time = 1.0f;
    });
    Step();
    EXPECT_NEAR(Vector3::Distance(piece.GetTransform().Position(), c.start), 0.0f, 0.1f);
    EXPECT_EQ(Robot(piece).position, c.start) << "the start is recorded";
    Step(Frames(1.0f) - 1);
    EXPECT_NEAR(Vector3::Distance(piece.GetTransform().Position(), c.end), 0.0f, 0.1f);
    // A kinematic body lands where its tween was a frame ago, one step after the move is asked.
    const float lag = 2.5f * testsupport::hazards::STEP * std::abs(c.postion) / Robot(piece).Time;
    Seconds(0.5f);
    EXPECT_NEAR(Vector3::Distance(piece.GetTransform().Position(), (c.start + c.end) * 0.5f), 0.0f, lag);
    Seconds(0.5f);
    EXPECT_NEAR(Vector3::Distance(piece.GetTransform().Position(), c.start), 0.0f, lag) << "back";
}

INSTANTIATE_TEST_SUITE_P(
    Patrols, FlyingRobotPatrolTest,
    ::testing::Values(
        PatrolCase{"Horizontal", FlyingRobot::Direction::Horizontal, 4.0f, {}, {5, 1.8f, 0}, {9, 1.8f, 0}},
        PatrolCase{"HorizontalBack", FlyingRobot::Direction::Horizontal, -2.0f, {}, {5, 1.8f, 0}, {3, 1.8f, 0}},
        PatrolCase{"Vertical", FlyingRobot::Direction::Vertical, 2.0f, {}, {5, 1.8f, 0}, {5, 3.8f, 0}},
        PatrolCase{
            "FromAGivenStart", FlyingRobot::Direction::Horizontal, 3.0f, {-4, 2.5f, 0}, {-4, 2.5f, 0}, {-1, 2.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyingRobotTest, TheRobotShovesWhatItMeets) {
    Place("FlyingRobot", {0, 1.8f, 0});
    engine::Rigidbody& ball = TestBarrel({1.5f, 1.8f, 0}, "Untagged");
    ball.SetUseGravity(false);
    Seconds(1.5f);
    EXPECT_GT(ball.Position().x, 2.0f) << "pushed along the patrol";
}

}  // namespace
}  // namespace vexmoor
