#include "core/SlowMotionButton.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TimeScaleManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/schedule/Scheduler.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::Time;
using testsupport::timecontrol::TICK;
using testsupport::timecontrol::TimeControlTest;

class SlowMotionButtonTest : public TimeControlTest {};

// --- slow motion -------------------------------------------------------------------------------

TEST_F(SlowMotionButtonTest, SlowMotionPressedTwiceStartsOneSpell) {
    SlowMotionButton& button = MakeSlowMotionButton(0.5f);
    const double pressedAt = Time::GameTimeAsDouble();
    button.SlowMotionPressed();
    EXPECT_TRUE(button.IsButtonPressed);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f) << "slow motion leaves the physics step alone";
    engine_->RunFrames(3);
    button.SlowMotionPressed();  // a second tap during the spell
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    // The spell lasts its length of game time from the first tap.
    double before = Time::GameTimeAsDouble();
    for (int frame = 0; frame < 1000 && button.IsButtonPressed; ++frame) {
        before = Time::GameTimeAsDouble();
        engine_->RunFrame();
    }
    ASSERT_FALSE(button.IsButtonPressed);
    EXPECT_LT(before, pressedAt + 0.5);
    EXPECT_GE(Time::GameTimeAsDouble(), pressedAt + 0.5 - TICK);
    EXPECT_FALSE(button.IsInvoking("SlowMotionBehaviour"));

    // Then one recovery raises the scale by 0.01 a frame back to exactly 1.
    EXPECT_NEAR(Time::TimeScale(), 0.51f, 1e-5);
    int raisingFrames = 1;
    for (float previous = Time::TimeScale(); Time::TimeScale() != 1.0f && raisingFrames < 200; ++raisingFrames) {
        engine_->RunFrame();
        if (Time::TimeScale() != 1.0f) {
            EXPECT_NEAR(Time::TimeScale() - previous, 0.01f, 1e-5);
        }
        previous = Time::TimeScale();
    }
    EXPECT_NEAR(raisingFrames, 50, 1);
    engine_->RunFrame();  // the recovery sees the scale at 1 and ends
    EXPECT_EQ(engine_->GetScheduler().RunningCount(button), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SlowMotionButtonTest, SecondSpellDuringRecoveryKeepsTheRunningRecovery) {
    SlowMotionButton& button = MakeSlowMotionButton(2.0f);
    button.SlowMotionPressed();
    for (int frame = 0; frame < 1000 && button.IsButtonPressed; ++frame) engine_->RunFrame();
    engine_->RunFrames(4);
    ASSERT_NEAR(Time::TimeScale(), 0.55f, 1e-5);

    const double secondAt = Time::GameTimeAsDouble();
    button.SlowMotionPressed();
    EXPECT_TRUE(button.IsButtonPressed);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    engine_->RunFrame();
    EXPECT_NEAR(Time::TimeScale(), 0.51f, 1e-5) << "the first recovery goes on raising the scale";

    // Back at 1 long before the second spell is over.
    for (int frame = 0; frame < 200 && Time::TimeScale() != 1.0f; ++frame) engine_->RunFrame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(button.IsButtonPressed);
    EXPECT_LT(Time::GameTimeAsDouble(), secondAt + 2.0);

    // The second spell's recovery starts on time and ends at once.
    for (int frame = 0; frame < 1000 && button.IsButtonPressed; ++frame) engine_->RunFrame();
    EXPECT_FALSE(button.IsButtonPressed);
    EXPECT_GE(Time::GameTimeAsDouble(), secondAt + 2.0 - TICK);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine_->GetScheduler().RunningCount(button), 0);
}

// Pausing (or the finish freeze) while a spell recovers stops the recovery: time stays stopped.
TEST_F(SlowMotionButtonTest, APauseDuringTheSpellRecoveryStaysPaused) {
    TimeScaleManager& control = MakeTimeControl();
    SlowMotionButton& button = MakeSlowMotionButton(0.5f);
    button.SlowMotionPressed();
    for (int frame = 0; frame < 1000 && button.IsButtonPressed; ++frame) engine_->RunFrame();
    engine_->RunFrames(3);
    ASSERT_GT(Time::TimeScale(), 0.5f);
    ASSERT_LT(Time::TimeScale(), 1.0f);

    control.PauseGame();
    engine_->RunFrames(30);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(engine_->GetScheduler().RunningCount(button), 0) << "the recovery ended";
    control.ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(SlowMotionButtonRegistration, ScenesCanAttachItAndCallItsHandlers) {
    testsupport::ExpectSceneComponent("SlowMotionButton", {"_SlowMotionTime"},
                                      {"SlowMotionPressed", "SlowMotionBehaviour"});
}

}  // namespace
}  // namespace vexmoor
