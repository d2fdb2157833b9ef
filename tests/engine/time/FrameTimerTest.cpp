#include "src/time/FrameTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::FrameTimer;

constexpr double FRAME_60 = 1.0 / 60.0;
// Frames reach the timer in whole nanoseconds, as the engine hands them over (1/60 s is
// 16 666 667 ns), so a minute of 1/60 s frames is a microsecond longer than a minute.
std::int64_t Nanos(double seconds) {
    return std::llround(seconds * FrameTimer::NANOS_PER_SECOND);
}
void ExpectSeconds(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-5) << what;
}

std::vector<double> Repeat(double seconds, int count) {
    return std::vector<double>(static_cast<std::size_t>(count), seconds);
}

// Runs one frame the way the engine does and returns the number of physics steps it ran.
int RunFrame(FrameTimer& timer, double realSeconds) {
    timer.BeginFrame(Nanos(realSeconds));
    int steps = 0;
    while (timer.NextFixedStep()) {
        ++steps;
        timer.EndFixedStep();
    }
    return steps;
}

struct AccumulatorCase {
    std::string name;
    std::vector<double> frames;  // real seconds of each frame
    float timeScale;
    float fixedStep;
    std::vector<int> firstStepsPerFrame;  // steps of the first frames (a prefix is enough)
    int totalSteps;
    double gameTime;
    double fixedTime;
    double unscaledTime;
    friend void PrintTo(const AccumulatorCase& c, std::ostream* os) { *os << c.name; }
};

class FrameTimerAccumulatorTest : public ::testing::TestWithParam<AccumulatorCase> {};

TEST_P(FrameTimerAccumulatorTest, StepsAndClocksAfterAllFrames) {
    const AccumulatorCase& c = GetParam();
    FrameTimer timer;
    timer.SetTimeScale(c.timeScale);
    timer.SetFixedDeltaTime(c.fixedStep);

    std::vector<int> steps;
    for (double frame : c.frames) steps.push_back(RunFrame(timer, frame));

    int total = 0;
    for (int s : steps) total += s;
    EXPECT_EQ(total, c.totalSteps);
    ASSERT_LE(c.firstStepsPerFrame.size(), steps.size());
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(c.firstStepsPerFrame.size())),
              c.firstStepsPerFrame);
    ExpectSeconds(timer.GameTime(), c.gameTime, "game time");
    ExpectSeconds(timer.FixedTime(), c.fixedTime, "fixed time");
    ExpectSeconds(timer.UnscaledTime(), c.unscaledTime, "unscaled time");
    EXPECT_EQ(timer.FrameCount(), static_cast<int>(c.frames.size()));
    // The fixed clock never runs ahead of game time, and never lags it by a whole step.
    EXPECT_LE(timer.FixedTime(), timer.GameTime());
    EXPECT_LT(timer.GameTime() - timer.FixedTime(), c.fixedStep);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameTimerAccumulatorTest,
    ::testing::Values(
        // 60 frames of 1/60 s at 50 Hz: exactly 50 steps, the sixth frame lands on a step boundary.
        AccumulatorCase{
            "SixtyFpsAtFiftyHz", Repeat(FRAME_60, 60), 1.0f, 0.02f, {0, 1, 1, 1, 1, 1, 0, 1}, 50, 1.0, 1.0, 1.0},
        // The same minute-long run keeps counting without drift.
        AccumulatorCase{"SixtyFpsForAMinute", Repeat(FRAME_60, 3600), 1.0f, 0.02f, {0, 1, 1}, 3000, 60.0, 60.0, 60.0},
        AccumulatorCase{"ScaleTwoDoublesSteps", Repeat(FRAME_60, 60), 2.0f, 0.02f, {1, 2, 2}, 100, 2.0, 2.0, 1.0},
        AccumulatorCase{"ScaleHalf", Repeat(0.02, 10), 0.5f, 0.02f, {0, 1, 0, 1}, 5, 0.1, 0.1, 0.2},
        // Frozen: no steps and no game time, while frames and real time go on.
        AccumulatorCase{"ScaleZeroFreezes", Repeat(FRAME_60, 60), 0.0f, 0.02f, {0, 0, 0}, 0, 0.0, 0.0, 1.0},
        AccumulatorCase{"NegativeScaleCountsAsZero", Repeat(0.1, 3), -1.0f, 0.02f, {0, 0, 0}, 0, 0.0, 0.0, 0.3},
        // A 1 s hitch is capped at 1/3 s: 16 steps of 0.02, the rest waits for the next frame.
        AccumulatorCase{"HitchCappedAtMaximumDelta", {1.0}, 1.0f, 0.02f, {16}, 16, 1.0 / 3.0, 0.32, 1.0},
        AccumulatorCase{"HitchThenNormalFrame", {1.0, 0.02}, 1.0f, 0.02f, {16, 1}, 17, 1.0 / 3.0 + 0.02, 0.34, 1.02},
        // The cap applies to the scaled delta: 0.25 s at scale 2 is 0.5 s of game time, capped to 1/3.
        AccumulatorCase{"CapAppliesAfterScaling", {0.25}, 2.0f, 0.02f, {16}, 16, 1.0 / 3.0, 0.32, 0.25},
        // Uneven frames: a frame may run none, one or several steps; the backlog carries over.
        AccumulatorCase{"UnevenFrames", {0.05, 0.01, 0.01, 0.03}, 1.0f, 0.02f, {2, 1, 0, 2}, 5, 0.1, 0.1, 0.1},
        AccumulatorCase{"NegativeRealDeltaCountsAsZero", {-0.5, 0.04}, 1.0f, 0.02f, {0, 2}, 2, 0.04, 0.04, 0.04}),
    [](const ::testing::TestParamInfo<AccumulatorCase>& info) { return info.param.name; });

TEST(FrameTimerTest, ReadingsInsideAStepAreTheFixedClockAndTheStepLength) {
    FrameTimer timer;
    timer.BeginFrame(Nanos(0.05));
    EXPECT_FALSE(timer.InFixedStep());
    EXPECT_NEAR(timer.GameTime(), 0.05, 1e-9);
    EXPECT_NEAR(timer.DeltaTime(), 0.05, 1e-7);

    std::vector<double> stepTimes;
    while (timer.NextFixedStep()) {
        EXPECT_TRUE(timer.InFixedStep());
        EXPECT_NEAR(timer.DeltaTime(), 0.02, 1e-7);
        stepTimes.push_back(timer.GameTime());
        timer.EndFixedStep();
    }
    ASSERT_EQ(stepTimes.size(), 2u);
    EXPECT_NEAR(stepTimes[0], 0.02, 1e-9);
    EXPECT_NEAR(stepTimes[1], 0.04, 1e-9);
    EXPECT_EQ(timer.StepsThisFrame(), 2);

    // After the steps the frame readings come back.
    EXPECT_FALSE(timer.InFixedStep());
    EXPECT_NEAR(timer.GameTime(), 0.05, 1e-9);
    EXPECT_NEAR(timer.DeltaTime(), 0.05, 1e-7);
    EXPECT_NEAR(timer.FrameStartGameTime(), 0.05, 1e-9);
}

TEST(FrameTimerTest, ScaleZeroGivesZeroDeltaButRealTimeGoesOn) {
    FrameTimer timer;
    timer.SetTimeScale(0.0f);
    timer.BeginFrame(Nanos(FRAME_60));
    EXPECT_EQ(timer.DeltaTime(), 0.0f);
    EXPECT_NEAR(timer.UnscaledDeltaTime(), FRAME_60, 1e-6);
    EXPECT_EQ(timer.FrameCount(), 1);
}

TEST(FrameTimerTest, StepLengthChangedDuringAStepAppliesFromTheNextStep) {
    FrameTimer timer;
    timer.BeginFrame(Nanos(0.1));
    std::vector<double> stepTimes;
    std::vector<float> stepLengths;
    while (timer.NextFixedStep()) {
        stepTimes.push_back(timer.GameTime());
        stepLengths.push_back(timer.DeltaTime());
        if (stepTimes.size() == 1) {
            timer.SetFixedDeltaTime(0.04f);
            EXPECT_NEAR(timer.DeltaTime(), 0.02, 1e-7) << "the running step keeps its length";
        }
        timer.EndFixedStep();
    }
    // 0.02, then steps of 0.04: 0.06 and 0.10 (a loop that kept the old length would run 5 steps).
    ASSERT_EQ(stepTimes.size(), 3u);
    EXPECT_NEAR(stepTimes[1], 0.06, 1e-9);
    EXPECT_NEAR(stepTimes[2], 0.10, 1e-9);
    EXPECT_NEAR(stepLengths[0], 0.02, 1e-7);
    EXPECT_NEAR(stepLengths[1], 0.04, 1e-7);
    EXPECT_NEAR(stepLengths[2], 0.04, 1e-7);
}

struct SettingCase {
    std::string name;
    float requested;
    float expected;
    int stepsIn40Milliseconds;
    friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class FrameTimerFixedStepSettingTest : public ::testing::TestWithParam<SettingCase> {};

// A step of zero or less would never let the fixed clock catch up; it is raised to 0.1 ms.
TEST_P(FrameTimerFixedStepSettingTest, StepLengthIsAtLeastATenthOfAMillisecond) {
    FrameTimer timer;
    timer.SetFixedDeltaTime(GetParam().requested);
    EXPECT_FLOAT_EQ(timer.FixedDeltaTime(), GetParam().expected);
    EXPECT_EQ(RunFrame(timer, 0.04), GetParam().stepsIn40Milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameTimerFixedStepSettingTest,
                         ::testing::Values(SettingCase{"Zero", 0.0f, 0.0001f, 400},
                                           SettingCase{"Negative", -1.0f, 0.0001f, 400},
                                           SettingCase{"Small", 0.001f, 0.001f, 40},
                                           SettingCase{"Default", 0.02f, 0.02f, 2}),
                         [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

TEST(FrameTimerTest, ShorterMaximumDeltaCapsEarlier) {
    FrameTimer timer;
    timer.SetMaximumDeltaTime(0.1f);
    EXPECT_EQ(RunFrame(timer, 1.0), 5);
    EXPECT_NEAR(timer.DeltaTime(), 0.1, 1e-7);
    EXPECT_NEAR(timer.GameTime(), 0.1, 1e-9);
}

}  // namespace
