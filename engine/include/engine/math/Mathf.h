#pragma once

#include <limits>

namespace engine {

// Scalar constants and helpers shared by the vector, quaternion and gameplay code.
// Angles are in degrees unless a name says otherwise. Every function is pure and
// safe to call from any thread.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (a denormal). Use it as "strictly greater than zero",
    // not as a comparison tolerance; Approximately() is the tolerant comparison.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Limits value to [min, max]. Callers must pass min <= max.
    [[nodiscard]] static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // a + (b - a) * t with t clamped to [0, 1].
    [[nodiscard]] static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // a + (b - a) * t for any t (extrapolates outside [0, 1]).
    [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The t in [0, 1] at which Lerp(a, b, t) == value; 0 when a == b.
    [[nodiscard]] static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // Steps current towards target by at most maxDelta without overshooting.
    // A negative maxDelta moves away from target.
    [[nodiscard]] static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float delta = target - current;
        if (Abs(delta) <= maxDelta) {
            return target;
        }
        return current + Sign(delta) * maxDelta;
    }

    // Tolerant float equality: relative 1e-6, with a tiny absolute floor so that
    // values next to zero still compare equal to zero.
    [[nodiscard]] static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Wraps t into [0, length) for length > 0, also for negative t
    // (Repeat(-1, 3) == 2). A tiny negative t whose wrapped value would round up
    // to length gives 0 instead, so the result is always strictly below length.
    [[nodiscard]] static float Repeat(float t, float length);
    // Bounces t back and forth within [0, length]: 0 at t = 0, length at
    // t = length, 0 again at t = 2 * length; symmetric for negative t.
    [[nodiscard]] static float PingPong(float t, float length);

    // 1 for value >= 0 (including +0 and -0), -1 otherwise.
    [[nodiscard]] static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    // Shortest signed difference target - current in degrees, in (-180, 180].
    [[nodiscard]] static float DeltaAngle(float current, float target);
    // Interpolates angles in degrees along the shortest way round; t clamped to
    // [0, 1]. The result is not wrapped (LerpAngle(350, 10, 1) == 370).
    [[nodiscard]] static float LerpAngle(float a, float b, float t);
    // MoveTowards for angles in degrees, taking the shortest way round. Returns
    // target itself once it is within maxDelta.
    [[nodiscard]] static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Hermite ease between from and to: zero slope at t = 0 and t = 1; t clamped.
    [[nodiscard]] static constexpr float SmoothStep(float from, float to, float t) {
        const float c = Clamp01(t);
        const float s = c * c * (3.0f - 2.0f * c);
        return from + (to - from) * s;
    }

    // Float to int conversions. Halves round to the even neighbour (RoundToInt(2.5)
    // == 2, RoundToInt(3.5) == 4), independent of the FPU rounding mode. Values
    // outside the int range saturate to INT_MIN / INT_MAX; NaN gives 0.
    [[nodiscard]] static int RoundToInt(float value);
    [[nodiscard]] static int FloorToInt(float value);
    [[nodiscard]] static int CeilToInt(float value);

    [[nodiscard]] static constexpr float Min(float a, float b) { return a < b ? a : b; }
    [[nodiscard]] static constexpr int Min(int a, int b) { return a < b ? a : b; }
    [[nodiscard]] static constexpr float Max(float a, float b) { return a > b ? a : b; }
    [[nodiscard]] static constexpr int Max(int a, int b) { return a > b ? a : b; }
    [[nodiscard]] static constexpr float Abs(float value) {
        return value < 0.0f ? -value : (value == 0.0f ? 0.0f : value);
    }
    // Abs(INT_MIN) is not representable; callers must not pass it.
    [[nodiscard]] static constexpr int Abs(int value) { return value < 0 ? -value : value; }
};

}  // namespace engine
