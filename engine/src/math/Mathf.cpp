#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>

namespace engine {

namespace {

// Converts an already integral float to int, saturating instead of invoking the
// undefined behaviour of an out-of-range cast.
int SaturatingToInt(float integral) {
    if (std::isnan(integral)) {
        return 0;
    }
    // 2^31 is exactly representable; INT_MAX is not, so compare against 2^31.
    constexpr float TWO_POW_31 = 2147483648.0f;
    if (integral >= TWO_POW_31) {
        return INT_MAX;
    }
    if (integral < -TWO_POW_31) {
        return INT_MIN;
    }
    return static_cast<int>(integral);
}

}  // namespace

float Mathf::Repeat(float t, float length) {
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can push the result onto (or a hair past) either end.
    if (wrapped >= length) {
        return 0.0f;
    }
    return wrapped < 0.0f ? 0.0f : wrapped;
}

float Mathf::PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - Abs(wrapped - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

int Mathf::RoundToInt(float value) {
    // nearbyint would follow the current rounding mode; spell out ties-to-even so
    // the result is the same whatever the platform's FPU state.
    const float lower = std::floor(value);
    const float fraction = value - lower;
    float rounded = lower;
    if (fraction > 0.5f) {
        rounded = lower + 1.0f;
    } else if (fraction == 0.5f) {
        rounded = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return SaturatingToInt(rounded);
}

int Mathf::FloorToInt(float value) {
    return SaturatingToInt(std::floor(value));
}

int Mathf::CeilToInt(float value) {
    return SaturatingToInt(std::ceil(value));
}

}  // namespace engine
