#include "src/time/FrameTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::int64_t FrameTimer::Ticks(double seconds) {
    // Settings arrive as floats (0.02f is 0.0199999995...): snap them to whole microseconds so that
    // round numbers of seconds stay round on the nanosecond grid.
    return std::llround(seconds * 1e6) * 1000;
}

void FrameTimer::SetTimeScale(float scale) {
    timeScale_ = std::max(0.0f, scale);
}

void FrameTimer::SetFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = std::max(0.0001f, seconds);
    fixedStepTicks_ = Ticks(fixedDeltaTime_);
}

void FrameTimer::SetMaximumDeltaTime(float seconds) {
    maximumDeltaTime_ = std::max(0.0001f, seconds);
    maximumDeltaTicks_ = Ticks(maximumDeltaTime_);
}

std::int64_t FrameTimer::BeginFrame(std::int64_t realDeltaNanos) {
    realDeltaNanos = std::max<std::int64_t>(0, realDeltaNanos);
    ++frameCount_;
    stepsThisFrame_ = 0;
    unscaledDeltaTicks_ = realDeltaNanos;
    unscaledTicks_ += realDeltaNanos;
    // The cap applies to the scaled delta: it is the largest deltaTime a frame can see.
    const auto scaled = static_cast<std::int64_t>(std::llround(static_cast<double>(realDeltaNanos) * timeScale_));
    deltaTicks_ = std::min(scaled, maximumDeltaTicks_);
    gameTicks_ += deltaTicks_;
    return deltaTicks_;
}

bool FrameTimer::NextFixedStep() {
    inFixedStep_ = false;
    if (fixedTicks_ + fixedStepTicks_ > gameTicks_) return false;
    fixedTicks_ += fixedStepTicks_;
    currentStepTicks_ = fixedStepTicks_;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

double FrameTimer::GameTime() const {
    return Seconds(inFixedStep_ ? fixedTicks_ : gameTicks_);
}

float FrameTimer::DeltaTime() const {
    // Before the first frame (creation callbacks of the first scene) no frame has a length yet;
    // the fixed step stands in, so that schedules set up there get a sensible period.
    if (frameCount_ == 0 && !inFixedStep_) return fixedDeltaTime_;
    return inFixedStep_ ? static_cast<float>(Seconds(currentStepTicks_)) : static_cast<float>(Seconds(deltaTicks_));
}

}  // namespace engine
