#include "core/TimeScaleManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Time;
using testsupport::timecontrol::FINE_FRAME;
using testsupport::timecontrol::FRAME;
using testsupport::timecontrol::TICK;
using testsupport::timecontrol::TimeControlStepCounter;
using testsupport::timecontrol::TimeControlTest;

class TimeScaleManagerTest : public TimeControlTest {};

// --- the three schedules ---------------------------------------------------------------------

struct ScheduleCase {
    const char* name;
    void (TimeScaleManager::*begin)();
    float startScale;    // right after the call
    double firstDelay;   // game seconds from the call to the first step
    double interval;     // game seconds between steps, started after a 1/60 s frame at normal speed
    float change;        // of the time scale per step, last step aside
    int steps;           // until the schedule ends
    float endScale;      // after the last step
    float endFixedStep;  // physics step after the last step
};

void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeControlScheduleTest : public TimeControlTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Every step lands on the schedule's game-time grid, moves the scale by the step amount with the
// physics step in proportion, and the schedule ends itself after the expected number of steps.
TEST_P(TimeControlScheduleTest, StepsOnGameTimeUntilItEnds) {
    const ScheduleCase& c = GetParam();
    TimeScaleManager& control = MakeTimeControl();
    const double requested = Time::GameTimeAsDouble();
    (control.*c.begin)();
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.startScale);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), c.startScale * 0.02f);

    float previous = Time::TimeScale();
    std::vector<float> seen;
    for (int frame = 0; frame < 20000 && control.IsInvoking(); ++frame) {
        engine_->RunFrameWithDelta(FINE_FRAME);
        const float scale = Time::TimeScale();
        if (scale == previous) continue;
        const auto step = static_cast<int>(seen.size());
        SCOPED_TRACE("step " + std::to_string(step + 1));
        const double due = requested + c.firstDelay + step * c.interval;
        EXPECT_GE(Time::GameTimeAsDouble(), due - TICK);
        EXPECT_LT(Time::GameTimeAsDouble(), due + FINE_FRAME + TICK);
        if (control.IsInvoking()) {  // the last step jumps to the end value
            EXPECT_NEAR(scale, previous + c.change, 1e-5);
            EXPECT_NEAR(Time::FixedDeltaTime(), scale * 0.02f, 1e-6);
        }
        seen.push_back(scale);
        previous = scale;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.steps);
    EXPECT_FALSE(control.IsInvoking());
    EXPECT_EQ(Time::TimeScale(), c.endScale);
    EXPECT_NEAR(Time::FixedDeltaTime(), c.endFixedStep, 1e-6);

    engine_->RunFrames(60);
    EXPECT_EQ(Time::TimeScale(), c.endScale) << "nothing moves the scale once the schedule has ended";
}

INSTANTIATE_TEST_SUITE_P(TimeScaleManager, TimeControlScheduleTest,
                         ::testing::Values(
                             // From 0.35 to above 0.95 in 0.02s: the 31st step reaches 0.97 and resets to normal.
                             ScheduleCase{"DeathRecovery", &TimeScaleManager::GameOverTimeScaling, 0.35f, 0.1,
                                          0.35 * 1.5 * FRAME, 0.02f, 31, 1.0f, 0.02f},
                             ScheduleCase{"StartRecovery", &TimeScaleManager::GameStartedTimeScaling, 0.68f, 0.4,
                                          0.68 * 5 * FRAME, 0.02f, 14, 1.0f, 0.02f},
                             // 0.9 ... 0.3, then just under 0.2 stops time; the physics step keeps that last value.
                             ScheduleCase{"FinishSlowDown", &TimeScaleManager::FinishLevelTimeScaling, 1.0f, 0.02, 0.02,
                                          -0.1f, 8, 0.0f, 0.2f * 0.02f}),
                         [](const ::testing::TestParamInfo<ScheduleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TimeScaleManagerTest, DeathRecoveryPeriodFollowsTheFrameThatStartedIt) {
    // At a 1/60 s frame the recovery repeats every 0.00875 s of game time.
    TimeScaleManager& control = MakeTimeControl();
    control.GameOverTimeScaling();
    std::vector<double> stepTimes;
    float previous = Time::TimeScale();
    for (int frame = 0; frame < 20000 && control.IsInvoking(); ++frame) {
        engine_->RunFrameWithDelta(FINE_FRAME);
        if (Time::TimeScale() != previous) stepTimes.push_back(Time::GameTimeAsDouble());
        previous = Time::TimeScale();
    }
    ASSERT_GE(stepTimes.size(), 2u);
    const double mean = (stepTimes.back() - stepTimes.front()) / static_cast<double>(stepTimes.size() - 1);
    EXPECT_NEAR(mean, 0.00875, 0.0001);
}

struct PhysicsRateCase {
    const char* name;
    void (TimeScaleManager::*begin)();
};

void PrintTo(const PhysicsRateCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeControlPhysicsRateTest : public TimeControlTest, public ::testing::WithParamInterface<PhysicsRateCase> {};

// Slowed time keeps 50 physics steps per real second (the step shrinks with the scale), so a
// slowed world moves smoothly instead of stuttering at a few steps per second.
TEST_P(TimeControlPhysicsRateTest, KeepsPhysicsStepsPerRealSecond) {
    TimeScaleManager& control = MakeTimeControl();
    auto& counter = GameObject::Create("Steps").AddComponent<TimeControlStepCounter>();
    (control.*GetParam().begin)();
    engine_->RunFrames(10);  // past the steps owed from before the change
    ASSERT_LT(Time::TimeScale(), 1.0f);
    counter.steps = 0;
    engine_->RunFrames(60);  // one real second
    EXPECT_NEAR(counter.steps, 50, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScaleManager, TimeControlPhysicsRateTest,
                         ::testing::Values(PhysicsRateCase{"DeathRecovery", &TimeScaleManager::GameOverTimeScaling},
                                           PhysicsRateCase{"StartRecovery", &TimeScaleManager::GameStartedTimeScaling}),
                         [](const ::testing::TestParamInfo<PhysicsRateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TimeScaleManagerTest, FinishFreezeStopsTimeAndPhysics) {
    TimeScaleManager& control = MakeTimeControl();
    auto& counter = GameObject::Create("Steps").AddComponent<TimeControlStepCounter>();
    control.FinishLevelTimeScaling();
    RunUntilIdle(control);
    ASSERT_FALSE(control.IsInvoking());

    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(control.isGamePaused());
    const double frozenAt = Time::GameTimeAsDouble();
    engine_->RunFrame();  // a physics step still owed from the freezing frame may run here
    counter.steps = 0;
    engine_->RunFrames(120);
    EXPECT_EQ(Time::GameTimeAsDouble(), frozenAt);
    EXPECT_EQ(counter.steps, 0);

    control.resetTimeScale();  // what the end-of-level panel's replay does
    EXPECT_FALSE(control.isGamePaused());
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    engine_->RunFrames(60);
    EXPECT_NEAR(counter.steps, 50, 1);
}

TEST_F(TimeScaleManagerTest, RecoveryThatEndsCancelsARunningSlowDown) {
    TimeScaleManager& control = MakeTimeControl();
    control.GameStartedTimeScaling();
    // The start recovery has reached 0.94 when the barrel crosses the finish line.
    for (int frame = 0; frame < 20000 && Time::TimeScale() < 0.935f; ++frame) engine_->RunFrameWithDelta(FINE_FRAME);
    ASSERT_NEAR(Time::TimeScale(), 0.94f, 1e-5);
    control.FinishLevelTimeScaling();
    ASSERT_TRUE(control.IsInvoking("SlowTimeScale"));

    // The recovery's next step comes first: it ends the recovery and every other schedule of the
    // time control with it.
    ASSERT_TRUE(control.CallMethod("ReturnTimeScale"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(control.IsInvoking());
    engine_->RunFrames(60);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the level never freezes";
}

TEST(TimeScaleManagerRegistration, ScenesCanAttachItAndCallItsHandlers) {
    testsupport::ExpectSceneComponent(
        "TimeScaleManager", {},
        {"GameStartedTimeScaling", "GameOverTimeScaling", "FinishLevelTimeScaling", "ReturnTimeScale", "SlowTimeScale",
         "resetTimeScale", "PauseGame", "ResumeGame"});
}

}  // namespace
}  // namespace vexmoor
