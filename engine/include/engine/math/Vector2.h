#pragma once

#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 2-D vector in metres (screen-plane or side-view course coordinates: +x
// right, +y up). Converts implicitly to Vector3 with z = 0; Vector3 converts
// back explicitly, dropping z.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    [[nodiscard]] static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    [[nodiscard]] static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

    // Component by index: 0 = x, 1 = y. Other indices are a programmer error
    // (asserts; y in release).
    [[nodiscard]] constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    constexpr operator Vector3() const { return {x, y, 0.0f}; }

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float Magnitude() const;
    // Unit vector in the same direction; vectors shorter than 1e-5 give Zero().
    [[nodiscard]] Vector2 Normalized() const;

    constexpr Vector2& operator+=(Vector2 other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b);
    // a + (b - a) * t with t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Component-wise product.
    [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    [[nodiscard]] static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    [[nodiscard]] static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // vector rotated by +90 degrees (counter-clockwise): Right() -> Up().
    [[nodiscard]] static constexpr Vector2 Perpendicular(Vector2 vector) { return {-vector.y, vector.x}; }
    // vector with its length limited to maxLength (>= 0); direction kept.
    [[nodiscard]] static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Moves current towards target by at most maxDistanceDelta metres without
    // overshooting.
    [[nodiscard]] static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Projection of vector onto the line along onNormal (any length). A
    // near-zero onNormal gives Zero().
    [[nodiscard]] static Vector2 Project(Vector2 vector, Vector2 onNormal);
    // Mirrors direction off the line with unit normal inNormal (a bounce).
    [[nodiscard]] static constexpr Vector2 Reflect(Vector2 direction, Vector2 inNormal) {
        const float twoDot = 2.0f * Dot(inNormal, direction);
        return {direction.x - twoDot * inNormal.x, direction.y - twoDot * inNormal.y};
    }
    // Unsigned angle between the two directions in degrees, [0, 180]. 0 if either
    // is near zero.
    [[nodiscard]] static float Angle(Vector2 from, Vector2 to);
    // Angle(from, to), positive when from turns counter-clockwise onto to;
    // [-180, 180] (exactly opposite vectors may give either end).
    [[nodiscard]] static float SignedAngle(Vector2 from, Vector2 to);
    // True when every component differs by at most epsilon.
    [[nodiscard]] static constexpr bool ApproximatelyEqual(Vector2 a, Vector2 b, float epsilon = 1e-5f) {
        return Mathf::Abs(a.x - b.x) <= epsilon && Mathf::Abs(a.y - b.y) <= epsilon;
    }
};

constexpr Vector3::operator Vector2() const {
    return {x, y};
}

[[nodiscard]] constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return a += b;
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return a -= b;
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
[[nodiscard]] constexpr Vector2 operator*(Vector2 v, float s) {
    return v *= s;
}
[[nodiscard]] constexpr Vector2 operator*(float s, Vector2 v) {
    return v *= s;
}
[[nodiscard]] constexpr Vector2 operator/(Vector2 v, float s) {
    return v /= s;
}
// Exact component equality; use ApproximatelyEqual for computed values.
[[nodiscard]] constexpr bool operator==(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace engine
