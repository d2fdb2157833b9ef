/*
 * Checks the Random generator in two ways: exact sequences that must replay bit for bit, and
 * statistical checks that draws cover their range evenly. The tests seed their generators with
 * fixed numbers, so a run repeats the same draws and a tolerance that holds keeps holding until
 * the generator or its mapping changes. The range tests walk tables of bounds that include
 * reversed and equal pairs. The last test works on the shared instance and seeds it before drawing
 * from it.
 */
#include "engine/math/Random.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tolerances below rely on this count. For a one-in-eight split it gives 2500 hits per bucket
// with a standard deviation near 47, well inside the 10 percent allowed; far fewer draws would
// make the checks fail by chance.
constexpr int DRAWS = 20000;

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1234);
    Random b(1234);
    // Interleaving the kinds of draw also catches one that leaves the two generators in different
    // states, because the next comparison would then differ.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.NextU64(), b.NextU64()) << i;
        ASSERT_EQ(a.Value(), b.Value()) << i;
        ASSERT_EQ(a.Range(-5, 5), b.Range(-5, 5)) << i;
        ASSERT_EQ(a.Range(-1.0f, 3.0f), b.Range(-1.0f, 3.0f)) << i;
    }
}

TEST(RandomTest, DifferentSeedsDiverge) {
    Random a(1);
    Random b(2);
    int equal = 0;
    for (int i = 0; i < 100; ++i) {
        equal += a.NextU64() == b.NextU64() ? 1 : 0;
    }
    EXPECT_EQ(equal, 0);
}

// Recorded runs depend on these exact numbers. They come from an independent
// implementation of xoshiro256** seeded by splitmix64; if they change, every
// recorded run replays differently.
TEST(RandomTest, SequenceIsFixedForAGivenSeed) {
    struct Case {
        std::uint64_t seed;
        std::array<std::uint64_t, 4> expected;
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL}},
        {42, {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL, 0xecb8ad4703b360a1ULL}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (const std::uint64_t expected : c.expected) {
            EXPECT_EQ(random.NextU64(), expected) << "seed " << c.seed;
        }
    }

    // Pins how Range turns raw output into integers, which the raw values above cannot show.
    // Changing that mapping alone would alter recorded runs too.
    Random dice(42);
    const std::vector<int> rolls{1, 1, 6, 6, 5, 1, 5, 4, 5, 6};
    for (const int expected : rolls) {
        EXPECT_EQ(dice.Range(1, 6), expected);
    }
}

TEST(RandomTest, ValueStaysInTheUnitInterval) {
    Random random(7);
    double sum = 0.0;
    for (int i = 0; i < DRAWS; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        // Exactly 1.0 is accepted, so do not read a half-open interval into this test.
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of 20000 uniform draws has a standard error near 0.002, so 0.01 leaves about five
    // of them.
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeStaysWithinEitherOrderOfBounds) {
    struct Case {
        float min;
        float max;
    };
    // Equal bounds must return that value exactly. Near 1e6 floats are 0.0625 apart, so that range
    // holds just 17 values and rounding could easily step outside it.
    const Case cases[] = {
        {0.0f, 1.0f},    {-5.0f, 5.0f}, {5.0f, -5.0f},       {3.0f, 3.0f},
        {-10.0f, -2.0f}, {0.1f, 0.3f},  {1e6f, 1e6f + 1.0f}, {-1e-3f, 1e-3f},
    };
    for (const Case& c : cases) {
        Random random(99);
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        // Starting from the opposite ends lets the first draw replace both extremes.
        float seenLow = high;
        float seenHigh = low;
        for (int i = 0; i < DRAWS; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, low) << c.min << ", " << c.max;
            ASSERT_LE(value, high) << c.min << ", " << c.max;
            seenLow = std::min(seenLow, value);
            seenHigh = std::max(seenHigh, value);
        }
        // The draws cover the range, not a corner of it.
        const float span = high - low;
        // For the 1e6 case the limit of 0.01 is smaller than the float spacing, so both bounds
        // themselves must be drawn.
        EXPECT_LE(seenLow - low, span * 0.01f) << c.min << ", " << c.max;
        EXPECT_LE(high - seenHigh, span * 0.01f) << c.min << ", " << c.max;
    }
}

TEST(RandomTest, IntRangeIncludesBothBounds) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {
        {0, 1}, {1, 6}, {-3, 3}, {5, 5}, {3, -3}, {-10, -7}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2},
    };
    for (const Case& c : cases) {
        Random random(2024);
        const int low = std::min(c.min, c.max);
        const int high = std::max(c.min, c.max);
        // Widening to long long before subtracting avoids int overflow on wide bounds. For -3 to 3
        // this gives 3 + 3 + 1 = 7 counters, and value -3 lands in counter 0.
        std::vector<int> counts(static_cast<std::size_t>(static_cast<long long>(high) - low + 1));
        for (int i = 0; i < DRAWS; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, low) << c.min << ", " << c.max;
            ASSERT_LE(value, high) << c.min << ", " << c.max;
            ++counts[static_cast<std::size_t>(static_cast<long long>(value) - low)];
        }
        // Every value, both bounds included, turns up about equally often.
        const double expected = static_cast<double>(DRAWS) / counts.size();
        for (std::size_t k = 0; k < counts.size(); ++k) {
            EXPECT_NEAR(counts[k], expected, expected * 0.1)
                << "value " << low + static_cast<long long>(k) << " of [" << low << ", " << high << "]";
        }
    }
}

TEST(RandomTest, IntRangeHandlesTheFullIntSpan) {
    Random random(5);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span holds 2^32 values, so a width computed as max - min + 1 in 32 bits would wrap
        // to 0.
        const int value = random.Range(INT_MIN, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random random(11);
    Vector3 sum;
    int outerShell = 0;
    std::array<int, 8> octants{};
    for (int i = 0; i < DRAWS; ++i) {
        const Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        sum += p;
        outerShell += p.Magnitude() > 0.5f ? 1 : 0;
        // One bit per positive axis picks the octant: (0.2, -0.1, 0.3) gives 1 + 0 + 4 = 5.
        ++octants[(p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0)];
    }
    EXPECT_TRUE(Vector3::ApproximatelyEqual(sum / DRAWS, Vector3::Zero(), 0.02f));
    // Uniform in volume: 7/8 of the points lie outside radius 0.5.
    EXPECT_NEAR(static_cast<double>(outerShell) / DRAWS, 0.875, 0.01);
    for (const int count : octants) {
        EXPECT_NEAR(count, DRAWS / 8.0, DRAWS / 80.0);
    }
}

TEST(RandomTest, InsideUnitCircleFillsTheDisc) {
    Random random(12);
    Vector2 sum;
    int outerRing = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const Vector2 p = random.InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        sum += p;
        // Drawing the radius uniformly would crowd the centre and leave about half the points out
        // here instead of three quarters.
        outerRing += p.Magnitude() > 0.5f ? 1 : 0;
    }
    EXPECT_TRUE(Vector2::ApproximatelyEqual(sum / DRAWS, Vector2::Zero(), 0.02f));
    // Uniform in area: 3/4 of the points lie outside radius 0.5.
    EXPECT_NEAR(static_cast<double>(outerRing) / DRAWS, 0.75, 0.01);
}

TEST(RandomTest, SharedInstanceReplaysAfterSeeding) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    Random::SeedShared(77);
    Random reference(77);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Shared().NextU64(), reference.NextU64());
    }
    // Seeding again after ten draws must rewind to the start of the sequence, not carry on from
    // the current state.
    Random::SeedShared(77);
    EXPECT_EQ(Random::Shared().NextU64(), Random(77).NextU64());
}

}  // namespace
}  // namespace engine
