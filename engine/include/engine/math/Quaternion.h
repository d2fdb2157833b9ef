#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z imaginary, w real). A
// default-constructed Quaternion is the identity (0, 0, 0, 1), never the
// all-zero value, so an untouched rotation field is harmless.
//
// Conventions kept here for the whole game:
// - Rotations follow the right-hand rule about their axis in ordinary y-up
//   space: AngleAxis(90, Up()) turns Forward() (0, 0, 1) into Right() (1, 0, 0).
// - a * b is the rotation that applies b first, then a.
// - Euler angles are degrees applied about z, then x, then y, so
//   Euler(x, y, z) == AngleAxis(y, Up()) * AngleAxis(x, Right()) *
//   AngleAxis(z, Forward()); EulerAngles() reads them back each in [0, 360).
//
// Functions taking rotations expect unit quaternions unless they say otherwise;
// use Normalized() after accumulating many products.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    [[nodiscard]] static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation of angleDegrees about axis (any non-zero length; a near-zero axis
    // gives Identity()).
    [[nodiscard]] static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // Rotation from Euler angles in degrees: about z, then x, then y.
    [[nodiscard]] static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    [[nodiscard]] static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // The Euler angles in degrees, each in [0, 360), such that
    // Euler(EulerAngles()) is this rotation. x comes back in [0, 90] or
    // [270, 360). When x is +-90 (gimbal lock) z is reported as 0 and y carries
    // the combined turn.
    [[nodiscard]] Vector3 EulerAngles() const;

    // This quaternion scaled to unit length; a near-zero one gives Identity().
    [[nodiscard]] Quaternion Normalized() const;

    // The rotation that undoes q (q * Inverse(q) == Identity()). Works for
    // non-unit quaternions too; the all-zero quaternion gives Identity().
    [[nodiscard]] static constexpr Quaternion Inverse(Quaternion q) {
        const float sqrNorm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (sqrNorm == 0.0f) {
            return Identity();
        }
        const float inv = 1.0f / sqrNorm;
        return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
    }

    [[nodiscard]] static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Angle in degrees, [0, 180], of the rotation that takes a to b.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);

    // Spherical interpolation along the shorter arc at constant angular speed; t
    // clamped to [0, 1].
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Slerp with t unclamped (t > 1 keeps turning past b).
    [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to
    // [0, 1]. Cheaper than Slerp, with uneven speed for large angles.
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);

    // Turns from towards to by at most maxDegrees, landing exactly on to without
    // overshooting. A negative maxDegrees turns away from to.
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Rotation whose local +z points along forward and whose local +y is as close
    // to up as possible. A near-zero forward gives Identity(); a forward parallel
    // to up gives FromToRotation(Forward(), forward).
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    // Shortest-arc rotation turning the direction from onto the direction to
    // (any non-zero lengths). Opposite directions give a half turn about an axis
    // perpendicular to from; a near-zero input gives Identity().
    [[nodiscard]] static Quaternion FromToRotation(Vector3 from, Vector3 to);
};

// Composition: (a * b) applied to v == a * (b * v), i.e. b first, then a.
[[nodiscard]] constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
[[nodiscard]] constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part of q.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) {
    a = a * b;
    return a;
}

// Exact component equality. q and -q are the same rotation but compare
// unequal; compare rotations with Quaternion::Angle.
[[nodiscard]] constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
