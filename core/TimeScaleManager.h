#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Bends game time for effect: a run starts in slow motion and speeds up to normal, a death drops
// the world into slow motion that recovers, the finish slows the world to a standstill, and the
// pause button stops time and sound. Every change goes through the engine's global time scale,
// and the physics step is kept proportional to it so that the number of physics steps per real
// second stays the same (a slowed world still simulates smoothly).
//
// One per level scene. The event responses of the scene call the *TimeScaling methods; the steps
// run from this component's own repeating schedule, on game time.
class TimeScaleManager : public engine::Component {
public:
    static constexpr float DefaultTimeScale = 1.0f;
    // The physics step at normal speed, in seconds; also the amount a recovery step adds to the scale.
    static constexpr float DefaultFixedTimeScale = 0.02f;
    static constexpr float GameOverSpeed = 0.35f;     // time scale right after a death
    static constexpr float GameStartedSpeed = 0.68f;  // time scale at the start of a run

    // The start event's response: slow start, recovering from 0.4 s on.
    void GameStartedTimeScaling();
    // The game-lost event's response: deep slow motion, recovering from 0.1 s on.
    void GameOverTimeScaling();
    // The level-finished event's response: slows down every 0.02 s until time stands still.
    void FinishLevelTimeScaling();

    // Recovery step: +0.02 on the scale; above 0.95 back to normal, and every scheduled call of
    // this component ends (a slow-down still running included).
    void ReturnTimeScale();
    // Slow-down step: -0.1 on the scale; below 0.2 time stops and the slow-down ends (the physics
    // step keeps its last value).
    void SlowTimeScale();

    // Normal speed and the normal physics step.
    void resetTimeScale();
    // Stops time and every audio source that listens to the global pause.
    void PauseGame();
    // Normal speed again; sound comes back unless the player switched sound effects off.
    void ResumeGame();
    // True when the time scale is exactly 0 (paused, or frozen after the finish).
    [[nodiscard]] bool isGamePaused() const;
};

}  // namespace vexmoor
