#include "core/SlowMotionButton.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(SlowMotionButton) {
    type.Field("_SlowMotionTime", &SlowMotionButton::_SlowMotionTime)
        .Method("SlowMotionPressed", &SlowMotionButton::SlowMotionPressed)
        .Method("SlowMotionBehaviour", &SlowMotionButton::SlowMotionBehaviour);
}

void SlowMotionButton::SlowMotionPressed() {
    if (IsButtonPressed) return;
    IsButtonPressed = true;
    engine::Time::SetTimeScale(SlowMotionScale);
    Invoke("SlowMotionBehaviour", _SlowMotionTime->Value);
}

void SlowMotionButton::SlowMotionBehaviour() {
    StartCoroutine(ResetTime());
}

engine::Coroutine SlowMotionButton::ResetTime() {
    // The button works again as soon as time starts to recover.
    IsButtonPressed = false;
    // A stopped clock (the pause button, the finish freeze) ends the recovery: raising it would
    // start time again behind the pause menu.
    while (engine::Time::TimeScale() != 1.0f && engine::Time::TimeScale() != 0.0f) {
        engine::Time::SetTimeScale(std::min(engine::Time::TimeScale() + RecoveryPerFrame, 1.0f));
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vexmoor
