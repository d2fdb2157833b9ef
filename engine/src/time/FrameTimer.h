#pragma once

#include <cstdint>

namespace engine {

// The game clock of the frame loop. Game time advances once per frame by the real frame time
// times the time scale, capped at the maximum frame time; physics steps of `fixedDeltaTime`
// (game time) follow it until the fixed clock reaches game time. Times are kept as integer
// nanoseconds, so a step length such as 0.02 s never drifts.
class FrameTimer {
public:
    static constexpr std::int64_t NANOS_PER_SECOND = 1'000'000'000;

    // Starts a frame that took `realDeltaNanos` of real time; returns the scaled, capped delta.
    std::int64_t BeginFrame(std::int64_t realDeltaNanos);
    // True (and the fixed clock advanced by one step) while another physics step is due. The step
    // length is read afresh on every call, so a change made during a step applies to the next.
    bool NextFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

    // --- settings
    [[nodiscard]] float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);  // negative values count as 0
    [[nodiscard]] float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);  // at least 0.0001 s
    [[nodiscard]] float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }  // -1: unlimited

    // --- readings
    // Inside a physics step these read the fixed clock and the step length.
    [[nodiscard]] double GameTime() const;
    [[nodiscard]] float DeltaTime() const;
    [[nodiscard]] double FrameStartGameTime() const { return Seconds(gameTicks_); }
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(Seconds(unscaledDeltaTicks_)); }
    [[nodiscard]] double UnscaledTime() const { return Seconds(unscaledTicks_); }
    [[nodiscard]] double FixedTime() const { return Seconds(fixedTicks_); }
    [[nodiscard]] int FrameCount() const { return frameCount_; }
    [[nodiscard]] bool InFixedStep() const { return inFixedStep_; }
    [[nodiscard]] int StepsThisFrame() const { return stepsThisFrame_; }

    [[nodiscard]] static double Seconds(std::int64_t ticks) { return static_cast<double>(ticks) / NANOS_PER_SECOND; }
    [[nodiscard]] static std::int64_t Ticks(double seconds);

private:
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    std::int64_t fixedStepTicks_ = 20'000'000;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t maximumDeltaTicks_ = 333'333'333;
    int targetFrameRate_ = -1;

    std::int64_t gameTicks_ = 0;
    std::int64_t deltaTicks_ = 0;
    std::int64_t unscaledTicks_ = 0;
    std::int64_t unscaledDeltaTicks_ = 0;
    std::int64_t fixedTicks_ = 0;
    std::int64_t currentStepTicks_ = 0;
    int frameCount_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
