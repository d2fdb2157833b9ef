#pragma once

namespace engine {

class FrameTimer;

// The running engine's clock, read and set from game code. All values are seconds. Without a
// running engine, the readings are those of a fresh clock.
class Time {
public:
    [[nodiscard]] static float GameTime();  // scaled game time since start; the fixed clock inside a physics step
    [[nodiscard]] static double GameTimeAsDouble();
    [[nodiscard]] static float DeltaTime();          // scaled, capped frame time; the step length inside a physics step
    [[nodiscard]] static float UnscaledDeltaTime();  // real frame time
    [[nodiscard]] static float UnscaledTime();
    [[nodiscard]] static float FixedTime();
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] static int FrameCount();  // frames begun so far; 1 during the first frame
    [[nodiscard]] static bool InFixedTimeStep();
    [[nodiscard]] static int TargetFrameRate();  // -1: unlimited
    static void SetTargetFrameRate(int framesPerSecond);

    // The timer the static readings come from (the engine installs its own).
    static FrameTimer& Timer();
    static void Install(FrameTimer* timer);
};

}  // namespace engine
