#pragma once

#include <algorithm>

namespace vexmoor::rooms {

// A token bucket: holds at most `capacity` tokens, refilled at `rate` per second of the caller's
// clock. Taking more than it holds takes nothing.
class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(double rate, double capacity, double now)
        : rate_(rate), capacity_(capacity), tokens_(capacity), last_(now) {}

    // True (and the tokens gone) if `amount` tokens were there at `now` (seconds, never earlier
    // than the last call's).
    bool Take(double amount, double now) {
        Refill(now);
        if (tokens_ < amount) return false;
        tokens_ -= amount;
        return true;
    }
    [[nodiscard]] double Tokens(double now) {
        Refill(now);
        return tokens_;
    }

private:
    void Refill(double now) {
        if (now > last_) {
            tokens_ = std::min(capacity_, tokens_ + (now - last_) * rate_);
            last_ = now;
        }
    }

    double rate_ = 0;
    double capacity_ = 0;
    double tokens_ = 0;
    double last_ = 0;
};

}  // namespace vexmoor::rooms
