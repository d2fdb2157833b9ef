#include "engine/math/Random.h"

#include <utility>

namespace engine {

namespace {

// Default seed of the shared generator, so an unseeded run is still
// repeatable.
constexpr std::uint64_t SHARED_DEFAULT_SEED = 0x5eed5eed5eed5eedULL;

// splitmix64 step: spreads any seed, including 0, over a full 256-bit state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

std::uint64_t Random::NextU64() {
    // xoshiro256**.
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable; every
    // quotient is correctly rounded, hence the same everywhere.
    constexpr float MAX_24 = 16777215.0f;
    return static_cast<float>(NextU64() >> 40) / MAX_24;
}

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    const float t = Value();
    const float value = min + (max - min) * t;
    // Rounding can land a hair outside; the contract is the closed range.
    return value < min ? min : (value > max ? max : value);
}

int Random::Range(int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Span of at most 2^32 values, so everything fits in 64 bits.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min) + 1);
    // Reject the few draws at the bottom that would make the modulo favour
    // small offsets: what remains is a whole number of spans.
    const std::uint64_t threshold = (std::uint64_t{0} - span) % span;
    std::uint64_t draw = NextU64();
    while (draw < threshold) {
        draw = NextU64();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::SignedValue() {
    return Value() * 2.0f - 1.0f;
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the distribution uniform; about
    // half the draws are accepted.
    while (true) {
        const Vector3 p{SignedValue(), SignedValue(), SignedValue()};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        const Vector2 p{SignedValue(), SignedValue()};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Random& Random::Shared() {
    static Random shared(SHARED_DEFAULT_SEED);
    return shared;
}

void Random::SeedShared(std::uint64_t seed) {
    Shared() = Random(seed);
}

}  // namespace engine
