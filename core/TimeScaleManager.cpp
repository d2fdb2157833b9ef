#include "core/TimeScaleManager.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {

// The scale and the physics step move together: a step of `scale` × the normal step keeps the
// physics steps per real second constant.
void SetScaleWithStep(float scale) {
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(engine::Time::TimeScale() * TimeScaleManager::DefaultFixedTimeScale);
}

}  // namespace

VEX_REGISTER(TimeScaleManager) {
    type.Method("GameStartedTimeScaling", &TimeScaleManager::GameStartedTimeScaling)
        .Method("GameOverTimeScaling", &TimeScaleManager::GameOverTimeScaling)
        .Method("FinishLevelTimeScaling", &TimeScaleManager::FinishLevelTimeScaling)
        .Method("ReturnTimeScale", &TimeScaleManager::ReturnTimeScale)
        .Method("SlowTimeScale", &TimeScaleManager::SlowTimeScale)
        .Method("resetTimeScale", &TimeScaleManager::resetTimeScale)
        .Method("PauseGame", &TimeScaleManager::PauseGame)
        .Method("ResumeGame", &TimeScaleManager::ResumeGame);
}

void TimeScaleManager::GameStartedTimeScaling() {
    SetScaleWithStep(GameStartedSpeed);
    // The recovery period is tied to the frame that started it, so that it takes about the same
    // number of frames on any device.
    InvokeRepeating("ReturnTimeScale", 0.4f, GameStartedSpeed * 5.0f * engine::Time::DeltaTime());
}

void TimeScaleManager::GameOverTimeScaling() {
    SetScaleWithStep(GameOverSpeed);
    InvokeRepeating("ReturnTimeScale", 0.1f, GameOverSpeed * 1.5f * engine::Time::DeltaTime());
}

void TimeScaleManager::FinishLevelTimeScaling() {
    InvokeRepeating("SlowTimeScale", 0.02f, 0.02f);
}

void TimeScaleManager::ReturnTimeScale() {
    SetScaleWithStep(engine::Time::TimeScale() + DefaultFixedTimeScale);
    if (engine::Time::TimeScale() > 0.95f) {
        resetTimeScale();
        // Back at normal speed nothing of the time control may go on bending time.
        CancelInvoke();
    }
}

void TimeScaleManager::SlowTimeScale() {
    SetScaleWithStep(engine::Time::TimeScale() - 0.1f);
    if (engine::Time::TimeScale() < 0.2f) {
        // Frozen: the physics step keeps the last value, which no step uses while the scale is 0.
        engine::Time::SetTimeScale(0.0f);
        CancelInvoke("SlowTimeScale");
    }
}

void TimeScaleManager::resetTimeScale() {
    engine::Time::SetTimeScale(DefaultTimeScale);
    engine::Time::SetFixedDeltaTime(DefaultFixedTimeScale);
}

void TimeScaleManager::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetPause(true);
}

void TimeScaleManager::ResumeGame() {
    resetTimeScale();
    // An absent preference counts as sound on.
    if (engine::Prefs::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn) != 0)
        engine::AudioListener::SetPause(false);
}

bool TimeScaleManager::isGamePaused() const {
    return engine::Time::TimeScale() == 0.0f;
}

}  // namespace vexmoor
