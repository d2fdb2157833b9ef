#pragma once

#include "core/FloatVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// The HUD slow-motion button: a spell of half-speed time lasting `_SlowMotionTime` seconds of game
// time, after which time speeds up again by 0.01 of scale per frame. The physics step is left as
// it is, so physics runs fewer steps per real second during a spell.
class SlowMotionButton : public engine::Component {
public:
    static constexpr float SlowMotionScale = 0.5f;
    static constexpr float RecoveryPerFrame = 0.01f;

    engine::Ref<FloatVariable> _SlowMotionTime;  // designer-set: spell length in seconds of game time
    bool IsButtonPressed = false;                // a spell is running and has not begun to recover

    // The button's handler: starts a spell unless one is running.
    void SlowMotionPressed();
    // Scheduled at the end of a spell: starts the recovery.
    void SlowMotionBehaviour();

private:
    // Clears the running mark, then raises the scale every frame until it is exactly 1. A
    // recovery already running from an earlier spell is left alone: both raise the scale.
    engine::Coroutine ResetTime();
};

}  // namespace vexmoor
