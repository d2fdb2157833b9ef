#include "core/Timer.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(Timer) {}

void Timer::Start() {
    text = GetComponent<engine::Text>();
}

void Timer::Update() {
    if (!text) text = GetComponent<engine::Text>();
    const float frameSeconds = engine::Time::DeltaTime();
    // A paused frame has no rate to show; keeping the last one avoids an "inf" on screen.
    if (frameSeconds <= 0.0f) return;
    text->SetText(Format(frameSeconds));
}

std::string Timer::Format(float frameSeconds) {
    const float framesPerSecond = 1.0f / frameSeconds;
    return std::to_string(std::llround(framesPerSecond)) + "FPS";
}

}  // namespace vexmoor
