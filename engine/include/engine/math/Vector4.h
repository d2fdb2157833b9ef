#pragma once

#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4-component vector: homogeneous points and directions (w = 1 for a point,
// 0 for a direction), clip-space coordinates and packed parameters. There is
// no implicit conversion from Vector3: say Point() or Direction(), because the
// choice of w decides whether a matrix translates the value.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    [[nodiscard]] static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // The homogeneous point (x, y, z, 1).
    [[nodiscard]] static constexpr Vector4 Point(Vector3 p) { return {p.x, p.y, p.z, 1.0f}; }
    // The homogeneous direction (x, y, z, 0).
    [[nodiscard]] static constexpr Vector4 Direction(Vector3 d) { return {d.x, d.y, d.z, 0.0f}; }

    // Component by index: 0 = x, 1 = y, 2 = z, 3 = w. Other indices are a
    // programmer error (asserts; w in release).
    [[nodiscard]] constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    // Drops w (no perspective divide).
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    [[nodiscard]] float Magnitude() const;
    // Unit vector in the same direction; vectors shorter than 1e-5 give Zero().
    [[nodiscard]] Vector4 Normalized() const;

    constexpr Vector4& operator+=(Vector4 other) {
        x += other.x;
        y += other.y;
        z += other.z;
        w += other.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        w -= other.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    [[nodiscard]] static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static float Distance(Vector4 a, Vector4 b);
    // a + (b - a) * t with t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Component-wise product.
    [[nodiscard]] static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    [[nodiscard]] static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    [[nodiscard]] static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // vector with its length limited to maxLength (>= 0); direction kept.
    [[nodiscard]] static Vector4 ClampMagnitude(Vector4 vector, float maxLength);
    // Moves current towards target by at most maxDistanceDelta without
    // overshooting.
    [[nodiscard]] static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    // Projection of vector onto the line along onNormal (any length). A
    // near-zero onNormal gives Zero().
    [[nodiscard]] static Vector4 Project(Vector4 vector, Vector4 onNormal);
    // True when every component differs by at most epsilon.
    [[nodiscard]] static constexpr bool ApproximatelyEqual(Vector4 a, Vector4 b, float epsilon = 1e-5f) {
        return Mathf::Abs(a.x - b.x) <= epsilon && Mathf::Abs(a.y - b.y) <= epsilon &&
               Mathf::Abs(a.z - b.z) <= epsilon && Mathf::Abs(a.w - b.w) <= epsilon;
    }
};

[[nodiscard]] constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return a += b;
}
[[nodiscard]] constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return a -= b;
}
[[nodiscard]] constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
[[nodiscard]] constexpr Vector4 operator*(Vector4 v, float s) {
    return v *= s;
}
[[nodiscard]] constexpr Vector4 operator*(float s, Vector4 v) {
    return v *= s;
}
[[nodiscard]] constexpr Vector4 operator/(Vector4 v, float s) {
    return v /= s;
}
// Exact component equality; use ApproximatelyEqual for computed values.
[[nodiscard]] constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
