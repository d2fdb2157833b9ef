#pragma once

#include <cstdint>

namespace engine {

// Source of real time for the frame loop. Headless runs use the virtual clock, which advances by
// a fixed frame time per frame and never sleeps, so every run is reproducible.
class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds since an arbitrary start.
    [[nodiscard]] virtual std::int64_t Now() = 0;
    // Waits until Now() >= `nanos` (the virtual clock jumps there).
    virtual void SleepUntil(std::int64_t nanos) = 0;
};

class RealClock final : public Clock {
public:
    std::int64_t Now() override;
    void SleepUntil(std::int64_t nanos) override;
};

class VirtualClock final : public Clock {
public:
    std::int64_t Now() override { return now_; }
    void SleepUntil(std::int64_t nanos) override {
        if (nanos > now_) now_ = nanos;
    }
    void Advance(std::int64_t nanos) { now_ += nanos; }

private:
    std::int64_t now_ = 0;
};

}  // namespace engine
