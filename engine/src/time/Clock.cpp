#include "src/time/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

std::int64_t RealClock::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RealClock::SleepUntil(std::int64_t nanos) {
    const std::int64_t remaining = nanos - Now();
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
}

}  // namespace engine
