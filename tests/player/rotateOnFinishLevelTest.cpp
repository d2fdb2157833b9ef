// The finish gate's turn: two degrees a frame while the barrel rolls on past the line, with its
// squeal as loud as the barrel is fast.
#include "player/rotateOnFinishLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "support/CameraTestSupport.h"

namespace {

using engine::GameObject;
using vexmoor::testsupport::camera::CameraTest;

struct FinishTurnCase {
    std::string name;
    float barrelSpeed;
    float startYaw;  // degrees
    bool turns;
    friend void PrintTo(const FinishTurnCase& c, std::ostream* os) { *os << c.name; }
};

class FinishTurnTest : public CameraTest, public ::testing::WithParamInterface<FinishTurnCase> {
protected:
    vexmoor::rotateOnFinishLevel& MakeTurner(float startYaw) {
        GameObject& object = GameObject::Create("FinishGate");
        object.GetTransform().SetRotation(engine::Quaternion::Euler(0, startYaw, 0));
        auto& squeal = object.AddComponent<engine::AudioSource>();
        squeal.clip = &Clip("Squeal", 5.0f);
        auto& turner = object.AddComponent<vexmoor::rotateOnFinishLevel>();
        turner.BarrelSpeed.UseConstant = false;
        turner.BarrelSpeed.Variable = &BarrelSpeed();
        turner.SquealingSound = &squeal;
        Listen(Event("LevelFinished"), turner, "RotateAtFinish");
        return turner;
    }
    static float Yaw(const vexmoor::rotateOnFinishLevel& turner) { return turner.GetTransform().EulerAngles().y; }
};

TEST_P(FinishTurnTest, TurnsTwoDegreesAFrameUpToPastNinetyWhileTheBarrelRollsOn) {
    const FinishTurnCase& c = GetParam();
    BarrelSpeed().SetValue(c.barrelSpeed);
    vexmoor::rotateOnFinishLevel& turner = MakeTurner(c.startYaw);
    Event("LevelFinished").Raise();
    EXPECT_TRUE(turner.SquealingSound->IsPlaying()) << "the squeal plays either way";

    if (!c.turns) {
        EXPECT_NEAR(Yaw(turner), c.startYaw, 1e-3f);
        EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
        EXPECT_EQ(turner.a, 1);
        Step(3);
        EXPECT_NEAR(Yaw(turner), c.startYaw, 1e-3f);
        return;
    }
    std::vector<int> yaws{static_cast<int>(std::lround(Yaw(turner)))};
    for (int frame = 0; frame < 60; ++frame) {
        Step(1);
        yaws.push_back(static_cast<int>(std::lround(Yaw(turner))));
        if (turner.SquealingSound->volume == 0.0f) break;
        EXPECT_FLOAT_EQ(turner.SquealingSound->volume, c.barrelSpeed / 5.0f);
    }
    std::vector<int> expected;
    for (int yaw = 1; yaw <= 91; yaw += 2) expected.push_back(yaw);
    expected.push_back(91);  // the frame whose check fails leaves it there
    EXPECT_EQ(yaws, expected);
    EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
    EXPECT_EQ(turner.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, FinishTurnTest,
                         ::testing::Values(FinishTurnCase{"RollingOn", 2.5f, 0.0f, true},
                                           FinishTurnCase{"JustTooSlow", 0.1f, 0.0f, false},
                                           FinishTurnCase{"RollingBack", -3.0f, 0.0f, false},
                                           FinishTurnCase{"AlreadyAtNinety", 2.5f, 90.0f, false},
                                           FinishTurnCase{"PastNinety", 2.5f, 135.0f, false},
                                           FinishTurnCase{"TurnedLeft", 2.5f, 350.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FinishTurnTest, BarrelStoppingEndsTheTurnAndTheNextFinishStartsOver) {
    BarrelSpeed().SetValue(2.0f);
    vexmoor::rotateOnFinishLevel& turner = MakeTurner(0.0f);
    Event("LevelFinished").Raise();
    Step(4);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);
    BarrelSpeed().SetValue(0.0f);
    Step(1);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);
    EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
    EXPECT_EQ(turner.a, 1);
    Step(3);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);

    // The next turn starts again from yaw 1.
    BarrelSpeed().SetValue(10.0f);
    Event("LevelFinished").Raise();
    EXPECT_NEAR(Yaw(turner), 1.0f, 1e-3f);
    Step(1);
    EXPECT_NEAR(Yaw(turner), 3.0f, 1e-3f);
    EXPECT_EQ(turner.SquealingSound->volume, 1.0f) << "full volume at 5 units per second and above";
}

}  // namespace
