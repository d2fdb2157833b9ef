#include "engine/time/Time.h"

#include "src/time/FrameTimer.h"

namespace engine {

namespace {
FrameTimer*& Installed() {
    static FrameTimer* timer = nullptr;
    return timer;
}
}  // namespace

FrameTimer& Time::Timer() {
    static FrameTimer fallback;
    FrameTimer* timer = Installed();
    return timer != nullptr ? *timer : fallback;
}

// Stores only the pointer, so the timer must outlive its installation; null brings the fallback
// back.
void Time::Install(FrameTimer* timer) {
    Installed() = timer;
}

float Time::GameTime() {
    // Narrowed from double: beyond 16384 seconds neighbouring floats are about 2 ms apart, so long
    // sums belong in GameTimeAsDouble().
    return static_cast<float>(Timer().GameTime());
}
double Time::GameTimeAsDouble() {
    return Timer().GameTime();
}
float Time::DeltaTime() {
    return Timer().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return Timer().UnscaledDeltaTime();
}
float Time::UnscaledTime() {
    return static_cast<float>(Timer().UnscaledTime());
}
float Time::FixedTime() {
    return static_cast<float>(Timer().FixedTime());
}
float Time::FixedDeltaTime() {
    return Timer().FixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
    Timer().SetFixedDeltaTime(seconds);
}
float Time::TimeScale() {
    return Timer().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Timer().SetTimeScale(scale);
}
float Time::MaximumDeltaTime() {
    return Timer().MaximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float seconds) {
    Timer().SetMaximumDeltaTime(seconds);
}
int Time::FrameCount() {
    return Timer().FrameCount();
}
bool Time::InFixedTimeStep() {
    return Timer().InFixedStep();
}
int Time::TargetFrameRate() {
    return Timer().TargetFrameRate();
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Timer().SetTargetFrameRate(framesPerSecond);
}

}  // namespace engine
