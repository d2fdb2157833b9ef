#include <gtest/gtest.h>

#include "services/account/RateLimiter.h"

namespace vexmoor::account {
namespace {

TEST(RateLimiter, ABurstThenTheRefillRate) {
    RateLimiter limiter(3, 2);  // three at once, two a second
    const std::int64_t t0 = 1'000'000;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", t0), 0) << i;
    EXPECT_EQ(limiter.Take("a", t0), 1) << "half a second for the next token, rounded up";
    EXPECT_EQ(limiter.Take("a", t0 + 499), 1);
    EXPECT_EQ(limiter.Take("a", t0 + 500), 0);
    EXPECT_EQ(limiter.Take("a", t0 + 500), 1);
    // Idle time refills no more than the burst.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", t0 + 60'000), 0) << i;
    EXPECT_NE(limiter.Take("a", t0 + 60'000), 0);
    // Keys have buckets of their own.
    EXPECT_EQ(limiter.Take("b", t0), 0);
}

TEST(RateLimiter, SlowRatesTellTheWholeWait) {
    RateLimiter limiter(1, 0.1);  // one every ten seconds
    EXPECT_EQ(limiter.Take("a", 0), 0);
    EXPECT_EQ(limiter.Take("a", 0), 10);
    EXPECT_EQ(limiter.Take("a", 5'000), 5);
}

TEST(RateLimiter, PastItsBoundNewKeysShareOneBucket) {
    RateLimiter limiter(2, 1, 4);
    for (const char* key : {"a", "b", "c", "d"}) EXPECT_EQ(limiter.Take(key, 0), 0);
    // "e" and "f" find no room (nothing is full to forget): they share the overflow bucket.
    EXPECT_EQ(limiter.Take("e", 0), 0);
    EXPECT_EQ(limiter.Take("f", 0), 0);
    EXPECT_NE(limiter.Take("g", 0), 0);
    // A second later the known keys are full again and are forgotten to make room.
    EXPECT_EQ(limiter.Take("h", 2'000), 0);
    EXPECT_EQ(limiter.Take("h", 2'000), 0);
    EXPECT_NE(limiter.Take("h", 2'000), 0) << "h has a bucket of its own now";
}

TEST(RateLimiter, AddressesAreKeyedByMachine) {
    EXPECT_EQ(AddressKey("192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(AddressKey("::ffff:192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(AddressKey("2001:db8:1:2:3:4:5:6"), AddressKey("2001:db8:1:2:ffff::1"));
    EXPECT_NE(AddressKey("2001:db8:1:2::1"), AddressKey("2001:db8:1:3::1"));
    EXPECT_EQ(AddressKey("2001:db8:1:2::1"), "2001:db8:1:2::/64");
}

}  // namespace
}  // namespace vexmoor::account
