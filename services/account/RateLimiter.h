#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace vexmoor::account {

// Token buckets by key (a client address, an account): each holds up to `burst` tokens, refilled at
// `perSecond`; a request takes one. Safe from any thread. The number of buckets is bounded: full
// ones are forgotten first (they would behave as new ones), and past the bound new keys share one
// overflow bucket, so that a flood of fresh keys slows everyone rather than growing without end.
class RateLimiter {
public:
    RateLimiter(double burst, double perSecond, std::size_t maxKeys = 100'000);

    // 0 when the request may go ahead (its token taken); else the whole seconds to wait, >= 1.
    [[nodiscard]] std::int64_t Take(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    void Refill(Bucket& bucket, std::int64_t nowMs) const;
    void ForgetFull(std::int64_t nowMs);

    double burst_, perSecond_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::map<std::string, Bucket, std::less<>> buckets_;
    Bucket overflow_;
    std::int64_t lastSweepMs_ = 0;
};

// The key of a client address for its bucket: an IPv4 address as it is, an IPv6 address by its
// /64 network (one machine holds a whole /64 as easily as one address).
[[nodiscard]] std::string AddressKey(const std::string& address);

}  // namespace vexmoor::account
