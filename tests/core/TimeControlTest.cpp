#include "core/TimeScaleManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "core/LevelTime.h"
#include "core/MyGameManager.h"
#include "core/PauseGame.h"
#include "core/SlowMotionButton.h"
#include "core/Timer.h"
#include "core/testTime.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "src/assets/TypeRegistry.h"
#include "src/schedule/Scheduler.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Time;

constexpr double FRAME = 0.016667;  // the headless frame: 1/60 s on the clock's microsecond grid
// Short frames, so that a scheduled step is seen within a fraction of its period.
constexpr double FINE_FRAME = 0.0005;
constexpr double TICK = 2e-5;  // room for the scheduler's microsecond grid over a few dozen periods

// Counts the physics steps of the world it lives in.
class TimeControlStepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class TimeControlTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // One ordinary frame, so that "the current frame's duration" is 1/60 s at normal speed.
        engine_->RunFrame();
    }

    static TimeScaleManager& MakeTimeControl() {
        return GameObject::Create("TimeScaleManager").AddComponent<TimeScaleManager>();
    }

    SlowMotionButton& MakeSlowMotionButton(float spellSeconds) {
        spellLength.Value = spellSeconds;
        auto& button = GameObject::Create("SlowMotionButton").AddComponent<SlowMotionButton>();
        button._SlowMotionTime = &spellLength;
        return button;
    }

    // The run manager of an empty level, after the frame in which it spawned a stand-in player.
    MyGameManager& MakeLevelManager() {
        SpawnVariable().SetValue(engine::Vector3{0.0f, 1.0f, 0.0f});
        MyGameManager& manager = MakeManager([this](MyGameManager& m) {
            m.TestLevel = &MakeTemplate("EmptyLevel");
            m.PlayerObject = &MakeTemplate("Player");
        });
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr);
        return manager;
    }

    // The pause button with its hidden menu, after the first frame in which it finds the time control.
    PauseGame& MakePauseButton() {
        pauseMenu = &GameObject::Create("PausedMenu");
        pauseMenu->SetActive(false);
        auto& button = GameObject::Create("PauseButton").AddComponent<PauseGame>();
        button.PausedMenu = pauseMenu;
        engine_->RunFrame();
        return button;
    }

    // Runs frames until the time control has no scheduled call left (or `maxFrames` ran).
    void RunUntilIdle(const TimeScaleManager& control, int maxFrames = 20000) {
        for (int frame = 0; frame < maxFrames && control.IsInvoking(); ++frame) engine_->RunFrameWithDelta(FINE_FRAME);
    }

    FloatVariable spellLength;
    GameObject* pauseMenu = nullptr;
};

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

TEST_F(TimeControlTest, DeathRecoveryPeriodFollowsTheFrameThatStartedIt) {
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

TEST_F(TimeControlTest, FinishFreezeStopsTimeAndPhysics) {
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

TEST_F(TimeControlTest, RecoveryThatEndsCancelsARunningSlowDown) {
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

// --- slow motion -------------------------------------------------------------------------------

TEST_F(TimeControlTest, SlowMotionPressedTwiceStartsOneSpell) {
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

TEST_F(TimeControlTest, SecondSpellDuringRecoveryKeepsTheRunningRecovery) {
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
TEST_F(TimeControlTest, APauseDuringTheSpellRecoveryStaysPaused) {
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

// --- pause -------------------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    std::optional<int> soundFx;  // the "SoundFx" preference; none: absent
    bool audioPausedAfterResume;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeControlPauseTest : public TimeControlTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TimeControlPauseTest, PauseStopsTimeAndSoundUntilResumed) {
    const PauseCase& c = GetParam();
    if (c.soundFx) engine::Prefs::SetInt(Helpers::SoundFxOnString, *c.soundFx);
    ASSERT_EQ(engine::Prefs::HasKey(Helpers::SoundFxOnString), c.soundFx.has_value());
    MyGameManager& manager = MakeLevelManager();
    manager.SetGameRunning();
    TimeScaleManager& control = MakeTimeControl();
    PauseGame& button = MakePauseButton();
    EXPECT_EQ(button.timeScaleManager.Get(), &control);
    control.GameStartedTimeScaling();  // paused during the slow start

    button.PausePressed();
    EXPECT_TRUE(control.isGamePaused());
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    const double pausedAt = Time::GameTimeAsDouble();
    engine_->RunFrames(60);
    EXPECT_EQ(Time::GameTimeAsDouble(), pausedAt);
    EXPECT_TRUE(control.isGamePaused()) << "the recovery's schedule does not run while time stands still";

    button.PausePressed();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
    EXPECT_EQ(engine::AudioListener::IsPaused(), c.audioPausedAfterResume);

    // The interrupted recovery's next step finds normal speed and ends it.
    RunUntilIdle(control);
    EXPECT_FALSE(control.IsInvoking());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(PauseGame, TimeControlPauseTest,
                         ::testing::Values(PauseCase{"SoundFxAbsent", std::nullopt, false},
                                           PauseCase{"SoundFxOn", 1, false}, PauseCase{"SoundFxOff", 0, true}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

struct RunOverCase {
    const char* name;
    GameStatus status;
    void (TimeScaleManager::*timeEffect)();  // what the run's end does to time
};

void PrintTo(const RunOverCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeControlRunOverTest : public TimeControlTest, public ::testing::WithParamInterface<RunOverCase> {};

TEST_P(TimeControlRunOverTest, PauseIsIgnoredOnceTheRunIsOver) {
    const RunOverCase& c = GetParam();
    MyGameManager& manager = MakeLevelManager();
    TimeScaleManager& control = MakeTimeControl();
    PauseGame& button = MakePauseButton();
    manager.gameStatus = c.status;
    (control.*c.timeEffect)();
    engine_->RunFrames(5);  // the run's end is under way: slowed or slowing down
    const float scale = Time::TimeScale();

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        button.PausePressed();
        EXPECT_EQ(Time::TimeScale(), scale);
        EXPECT_FALSE(engine::AudioListener::IsPaused());
        EXPECT_FALSE(pauseMenu->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PauseGame, TimeControlRunOverTest,
    ::testing::Values(RunOverCase{"AfterDeath", GameStatus::GameLost, &TimeScaleManager::GameOverTimeScaling},
                      RunOverCase{"AfterFinish", GameStatus::LevelFinished, &TimeScaleManager::FinishLevelTimeScaling}),
    [](const ::testing::TestParamInfo<RunOverCase>& info) { return std::string(info.param.name); });

TEST_F(TimeControlTest, FinishFreezeReadsAsPausedButPauseCannotLiftIt) {
    MyGameManager& manager = MakeLevelManager();
    TimeScaleManager& control = MakeTimeControl();
    PauseGame& button = MakePauseButton();
    manager.gameStatus = GameStatus::LevelFinished;
    control.FinishLevelTimeScaling();
    RunUntilIdle(control);
    ASSERT_TRUE(control.isGamePaused());
    button.PausePressed();  // would resume a paused game
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
}

// --- HUD texts ---------------------------------------------------------------------------------

TEST(LevelTimeFormat, TwoDecimalsAndUnit) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{12.5f, "12.50s"}, Case{0.0f, "0.00s"}, Case{3.14159f, "3.14s"}, Case{59.999f, "60.00s"},
                          Case{100.0f, "100.00s"}, Case{1234.567f, "1234.57s"},
                          // exactly halfway between two hundredths: away from zero
                          Case{0.125f, "0.13s"}, Case{12.375f, "12.38s"}}) {
        EXPECT_EQ(LevelTime::Format(c.seconds), c.text) << c.seconds;
    }
}

TEST(TestTimeFormat, ShortestRoundTripText) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{12.5f, "12.5"}, Case{0.0f, "0"}, Case{100.0f, "100"}, Case{12.34f, "12.34"},
                          Case{1.0f / 60.0f, "0.016666668"}}) {
        EXPECT_EQ(testTime::Format(c.seconds), c.text) << c.seconds;
    }
}

TEST(TimerFormat, WholeFramesPerSecond) {
    struct Case {
        float frameSeconds;
        const char* text;
    };
    for (const Case& c :
         {Case{1.0f / 60.0f, "60FPS"}, Case{0.016667f, "60FPS"}, Case{0.0167f, "60FPS"}, Case{1.0f / 30.0f, "30FPS"},
          Case{0.02f, "50FPS"}, Case{1.0f / 120.0f, "120FPS"}, Case{0.3f, "3FPS"}}) {
        EXPECT_EQ(Timer::Format(c.frameSeconds), c.text) << c.frameSeconds;
    }
}

TEST_F(TimeControlTest, HudTextsFollowTheRunEveryFrame) {
    MyGameManager& manager = MakeLevelManager();
    auto textOn = [](const char* name) -> GameObject& {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<engine::Text>();
        return object;
    };
    GameObject& levelTime = textOn("LevelTime");
    levelTime.AddComponent<LevelTime>();
    GameObject& rawTime = textOn("TestTime");
    rawTime.AddComponent<testTime>();
    GameObject& fps = textOn("Fps");
    fps.AddComponent<Timer>();
    auto shown = [](const GameObject& object) { return object.GetComponent<engine::Text>()->text; };

    manager._LevelTime = 12.5f;
    engine_->RunFrame();
    EXPECT_EQ(shown(levelTime), "12.50s");
    EXPECT_EQ(shown(rawTime), "12.5");
    EXPECT_EQ(shown(fps), "60FPS");

    manager.SetGameRunning();
    engine_->RunFrames(10);
    const float levelTimeBefore = manager.GetLevelTime();  // the texts show it in the next frame
    engine_->RunFrame();
    EXPECT_GT(levelTimeBefore, 12.5f);
    EXPECT_EQ(shown(levelTime), LevelTime::Format(levelTimeBefore));
    EXPECT_EQ(shown(rawTime), testTime::Format(levelTimeBefore));

    engine_->RunFrameWithDelta(1.0 / 30.0);
    EXPECT_EQ(shown(fps), "30FPS");
    Time::SetTimeScale(0.5f);  // the counter reads scaled frames
    engine_->RunFrame();
    EXPECT_EQ(shown(fps), "120FPS");
    Time::SetTimeScale(0.0f);  // a paused frame has no rate: the last reading stays
    engine_->RunFrames(3);
    EXPECT_EQ(shown(fps), "120FPS");
}

// --- scene wiring --------------------------------------------------------------------------------

TEST(TimeControlRegistration, ScenesCanAttachEveryComponentAndCallItsHandlers) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> methods;
    };
    const std::vector<Case> cases = {
        {"TimeScaleManager",
         {},
         {"GameStartedTimeScaling", "GameOverTimeScaling", "FinishLevelTimeScaling", "ReturnTimeScale", "SlowTimeScale",
          "resetTimeScale", "PauseGame", "ResumeGame"}},
        {"SlowMotionButton", {"_SlowMotionTime"}, {"SlowMotionPressed", "SlowMotionBehaviour"}},
        {"PauseGame", {"PausedMenu"}, {"PausePressed"}},
        {"LevelTime", {}, {}},
        {"testTime", {}, {}},
        {"Timer", {}, {}},
        {"GamePaused", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, engine::TypeKind::Component);
        EXPECT_TRUE(static_cast<bool>(info->createComponent));
        for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
        for (const char* method : c.methods) EXPECT_NE(info->FindMethod(method), nullptr) << method;
    }
}

}  // namespace
}  // namespace vexmoor
