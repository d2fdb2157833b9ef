#include "core/PauseGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "core/TimeScaleManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::Time;
using testsupport::timecontrol::TimeControlTest;

class PauseGameTest : public TimeControlTest {};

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

TEST_F(PauseGameTest, FinishFreezeReadsAsPausedButPauseCannotLiftIt) {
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

TEST(PauseGameRegistration, ScenesCanAttachItAndCallItsHandlers) {
    testsupport::ExpectSceneComponent("PauseGame", {"PausedMenu"}, {"PausePressed"});
}

}  // namespace
}  // namespace vexmoor
