#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Seeded pseudo-random numbers that are identical on every compiler, standard
// library and platform for the same seed: xoshiro256** seeded through
// splitmix64, with our own mapping to ranges. Game logic that must replay the
// same way draws from an instance it seeded itself; Shared() is for cosmetic
// effects. Not thread-safe: one instance per thread.
class Random {
public:
    explicit Random(std::uint64_t seed);

    // Next raw 64 bits of the generator.
    [[nodiscard]] std::uint64_t NextU64();

    // Uniform in [0, 1], both ends included.
    [[nodiscard]] float Value();
    // Uniform between min and max, both included; the arguments may be given in
    // either order. Both must be finite.
    [[nodiscard]] float Range(float min, float max);
    // Uniform integer between min and max with BOTH bounds included (unlike a
    // half-open index range); min > max is treated as swapped. Unbiased.
    [[nodiscard]] int Range(int min, int max);

    // Uniform point inside (or on) the sphere of radius 1.
    [[nodiscard]] Vector3 InsideUnitSphere();
    // Uniform point inside (or on) the circle of radius 1.
    [[nodiscard]] Vector2 InsideUnitCircle();

    // The process-wide generator, seeded with a fixed default until
    // SeedShared() is called. Main thread only; valid for the whole run.
    [[nodiscard]] static Random& Shared();
    // Restarts Shared() from seed (e.g. at the start of a recorded run).
    static void SeedShared(std::uint64_t seed);

private:
    // Uniform in [-1, 1].
    [[nodiscard]] float SignedValue();

    // Never all zero (the one state xoshiro cannot leave); splitmix64 seeding
    // guarantees that.
    std::array<std::uint64_t, 4> state_;
};

}  // namespace engine
