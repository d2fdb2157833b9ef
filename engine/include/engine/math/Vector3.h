#pragma once

#include <cassert>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2;

// A 3-D vector or point in metres (world or local space, as the caller says).
// y is up, +x is right (the direction the course runs), +z is forward (into the
// screen). Plain aggregate: Vector3{1, 2, 3} or Vector3{.y = 1}.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    [[nodiscard]] static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Component by index: 0 = x, 1 = y, 2 = z. Other indices are a programmer
    // error (asserts; z in release).
    [[nodiscard]] constexpr float operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    // Drops z. Explicit because it loses information; Vector2 -> Vector3 is
    // implicit. Defined in Vector2.h, which any caller naming Vector2 includes.
    constexpr explicit operator Vector2() const;

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float Magnitude() const;
    // Unit vector in the same direction; vectors shorter than 1e-5 give Zero().
    [[nodiscard]] Vector3 Normalized() const;

    constexpr Vector3& operator+=(Vector3 other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-handed cross product: Cross(Right(), Up()) == Forward().
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b);
    // a + (b - a) * t with t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Component-wise product.
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    [[nodiscard]] static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // vector with its length limited to maxLength (>= 0); direction kept.
    [[nodiscard]] static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // Moves current towards target by at most maxDistanceDelta metres without
    // overshooting.
    [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Projection of vector onto the line along onNormal (any length). A
    // near-zero onNormal gives Zero().
    [[nodiscard]] static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // vector minus its component along planeNormal (any length).
    [[nodiscard]] static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    // Mirrors direction off the plane with unit normal inNormal (a bounce).
    [[nodiscard]] static constexpr Vector3 Reflect(Vector3 direction, Vector3 inNormal) {
        const float twoDot = 2.0f * Dot(inNormal, direction);
        return {direction.x - twoDot * inNormal.x, direction.y - twoDot * inNormal.y,
                direction.z - twoDot * inNormal.z};
    }
    // Unsigned angle between the two directions in degrees, [0, 180]. 0 if either
    // is near zero.
    [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
    // Angle(from, to) with the sign of the rotation about axis (right-hand rule):
    // positive when turning from -> to is counter-clockwise looking down axis.
    [[nodiscard]] static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // True when every component differs by at most epsilon.
    [[nodiscard]] static constexpr bool ApproximatelyEqual(Vector3 a, Vector3 b, float epsilon = 1e-5f) {
        return Mathf::Abs(a.x - b.x) <= epsilon && Mathf::Abs(a.y - b.y) <= epsilon && Mathf::Abs(a.z - b.z) <= epsilon;
    }
};

[[nodiscard]] constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return a += b;
}
[[nodiscard]] constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return a -= b;
}
[[nodiscard]] constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
[[nodiscard]] constexpr Vector3 operator*(Vector3 v, float s) {
    return v *= s;
}
[[nodiscard]] constexpr Vector3 operator*(float s, Vector3 v) {
    return v *= s;
}
[[nodiscard]] constexpr Vector3 operator/(Vector3 v, float s) {
    return v /= s;
}
// Exact component equality; use ApproximatelyEqual for computed values.
[[nodiscard]] constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace engine
