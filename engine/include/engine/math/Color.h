#pragma once

#include "engine/math/Mathf.h"

namespace engine {

struct Color32;

// Linear RGBA colour, each channel nominally in [0, 1] (values outside are
// kept, e.g. for HDR tints, and only clamped when packed into a Color32).
// A default-constructed Color is (0, 0, 0, 0), fully transparent black; use
// the named colours for anything visible.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    [[nodiscard]] static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Transparent black.
    [[nodiscard]] static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Packs to 8 bits per channel (rounded to nearest, clamped to [0, 255]).
    // Explicit because it loses precision; Color32 -> Color is implicit. Defined
    // in Color32.h, which any caller naming Color32 includes.
    constexpr explicit operator Color32() const;

    constexpr Color& operator+=(Color o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(Color o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    // Channel-wise product (tinting).
    constexpr Color& operator*=(Color o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    constexpr Color& operator/=(float s) {
        r /= s;
        g /= s;
        b /= s;
        a /= s;
        return *this;
    }

    // a + (b - a) * t per channel, alpha included; t clamped to [0, 1].
    [[nodiscard]] static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

[[nodiscard]] constexpr Color operator+(Color x, Color y) {
    return x += y;
}
[[nodiscard]] constexpr Color operator-(Color x, Color y) {
    return x -= y;
}
[[nodiscard]] constexpr Color operator*(Color x, Color y) {
    return x *= y;
}
[[nodiscard]] constexpr Color operator*(Color c, float s) {
    return c *= s;
}
[[nodiscard]] constexpr Color operator*(float s, Color c) {
    return c *= s;
}
[[nodiscard]] constexpr Color operator/(Color c, float s) {
    return c /= s;
}
// Exact channel equality.
[[nodiscard]] constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace engine
