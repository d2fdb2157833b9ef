#include "services/account/RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vexmoor::account {

RateLimiter::RateLimiter(double burst, double perSecond, std::size_t maxKeys)
    : burst_(std::max(burst, 1.0)),
      perSecond_(std::max(perSecond, 0.0)),
      maxKeys_(std::max<std::size_t>(maxKeys, 1)),
      overflow_{burst_, 0} {}

void RateLimiter::Refill(Bucket& bucket, std::int64_t nowMs) const {
    if (nowMs > bucket.lastMs) {
        bucket.tokens = std::min(burst_, bucket.tokens + double(nowMs - bucket.lastMs) / 1000.0 * perSecond_);
        bucket.lastMs = nowMs;
    }
}

void RateLimiter::ForgetFull(std::int64_t nowMs) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, nowMs);
        it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
}

std::int64_t RateLimiter::Take(const std::string& key, std::int64_t nowMs) {
    const std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    Bucket* bucket = nullptr;
    if (found != buckets_.end()) {
        bucket = &found->second;
    } else {
        // At most one sweep a second: a flood of new keys must not make every request walk the map.
        if (buckets_.size() >= maxKeys_ && nowMs - lastSweepMs_ >= 1000) {
            lastSweepMs_ = nowMs;
            ForgetFull(nowMs);
        }
        bucket = buckets_.size() < maxKeys_ ? &buckets_.emplace(key, Bucket{burst_, nowMs}).first->second : &overflow_;
    }
    Refill(*bucket, nowMs);
    if (bucket->tokens >= 1.0) {
        bucket->tokens -= 1.0;
        return 0;
    }
    if (perSecond_ <= 0) return 3600;
    return std::max<std::int64_t>(1, std::int64_t(std::ceil((1.0 - bucket->tokens) / perSecond_)));
}

std::string AddressKey(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (address.find(':') != std::string::npos && inet_pton(AF_INET6, address.c_str(), bytes.data()) == 1) {
        static constexpr std::array<unsigned char, 12> V4_MAPPED = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(V4_MAPPED.begin(), V4_MAPPED.end(), bytes.begin())) {
            return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) + "." +
                   std::to_string(bytes[15]);
        }
        std::array<char, INET6_ADDRSTRLEN> text{};
        std::fill(bytes.begin() + 8, bytes.end(), 0);
        inet_ntop(AF_INET6, bytes.data(), text.data(), text.size());
        return std::string(text.data()) + "/64";
    }
    return address;
}

}  // namespace vexmoor::account
