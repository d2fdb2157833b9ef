#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Rotation internals run in double: the inputs are floats, so double keeps
// the results correctly rounded even near half turns and gimbal lock.
struct DQuat {
    double x;
    double y;
    double z;
    double w;
};

constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG = 180.0 / 3.14159265358979323846;
// Axes and directions shorter than this have no usable direction.
constexpr double DIRECTION_EPSILON = 1e-5;
// Below this length of the vector part a relative rotation is the identity
// for interpolation purposes (about 1e-10 degrees).
constexpr double VECTOR_PART_EPSILON = 1e-12;
// cos(x) below which EulerAngles treats the rotation as gimbal locked. The
// z-turn that the locked branch drops is at most this many radians.
constexpr double GIMBAL_EPSILON = 1e-6;

DQuat ToDouble(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

Quaternion ToFloat(DQuat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

DQuat Multiply(DQuat a, DQuat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double Norm(DQuat q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Unit quaternion; the zero quaternion maps to the identity.
DQuat Normalize(DQuat q) {
    const double norm = Norm(q);
    if (norm < DIRECTION_EPSILON) {
        return {0.0, 0.0, 0.0, 1.0};
    }
    return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

DQuat Conjugate(DQuat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Rotation by angleRadians about a unit axis.
DQuat AxisAngle(double ax, double ay, double az, double angleRadians) {
    const double s = std::sin(angleRadians * 0.5);
    return {ax * s, ay * s, az * s, std::cos(angleRadians * 0.5)};
}

// Rotation whose matrix has the orthonormal columns right, up, forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const double m00 = right.x, m01 = up.x, m02 = forward.x;
    const double m10 = right.y, m11 = up.y, m12 = forward.y;
    const double m20 = right.z, m21 = up.z, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    DQuat q{};
    // Branch on the largest diagonal term so the square root never sees a
    // value near zero.
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToFloat(Normalize(q));
}

// Wraps degrees into [0, 360) after the conversion to float, which could
// otherwise round 359.99999999 up to 360.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const double length = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                                    static_cast<double>(axis.z) * axis.z);
    if (length < DIRECTION_EPSILON) {
        return Identity();
    }
    return ToFloat(AxisAngle(axis.x / length, axis.y / length, axis.z / length, angleDegrees * DEG2RAD));
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const DQuat qx = AxisAngle(1.0, 0.0, 0.0, xDegrees * DEG2RAD);
    const DQuat qy = AxisAngle(0.0, 1.0, 0.0, yDegrees * DEG2RAD);
    const DQuat qz = AxisAngle(0.0, 0.0, 1.0, zDegrees * DEG2RAD);
    return ToFloat(Multiply(qy, Multiply(qx, qz)));
}

Vector3 Quaternion::EulerAngles() const {
    const DQuat q = Normalize(ToDouble(*this));
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles come from:
    //   R12 = -sin(x), R10 = cos(x) sin(z), R11 = cos(x) cos(z),
    //   R02 = sin(y) cos(x), R22 = cos(y) cos(x).
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double xAngle = std::atan2(-r12, cosX);
    double yAngle = 0.0;
    double zAngle = 0.0;
    if (cosX > GIMBAL_EPSILON) {
        yAngle = std::atan2(r02, r22);
        zAngle = std::atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same world axis, so only their
        // combination is defined. Put all of it in y; with z = 0,
        // R00 = cos(y) and R20 = -sin(y).
        const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
        yAngle = std::atan2(-r20, r00);
    }
    return {WrapDegrees(xAngle * RAD2DEG), WrapDegrees(yAngle * RAD2DEG), WrapDegrees(zAngle * RAD2DEG)};
}

Quaternion Quaternion::Normalized() const {
    return ToFloat(Normalize(ToDouble(*this)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Angle of the relative rotation from atan2 of its vector and scalar parts:
    // accurate at small angles, where 2 * acos(dot) loses half its digits, and
    // indifferent to the scale of a and b.
    const DQuat relative = Multiply(Conjugate(ToDouble(a)), ToDouble(b));
    const double vectorPart = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    return static_cast<float>(2.0 * std::atan2(vectorPart, std::fabs(relative.w)) * RAD2DEG);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const DQuat from = Normalize(ToDouble(a));
    DQuat relative = Multiply(Conjugate(from), Normalize(ToDouble(b)));
    // q and -q are the same rotation; take the one that is the shorter way.
    if (relative.w < 0.0) {
        relative = {-relative.x, -relative.y, -relative.z, -relative.w};
    }
    const double vectorPart = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    if (vectorPart < VECTOR_PART_EPSILON) {
        return ToFloat(from);
    }
    // from * relative^t: the same axis, t times the angle.
    const double angle = 2.0 * std::atan2(vectorPart, relative.w);
    const DQuat step = AxisAngle(relative.x / vectorPart, relative.y / vectorPart, relative.z / vectorPart,
                                 angle * static_cast<double>(t));
    return ToFloat(Normalize(Multiply(from, step)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
    const double ta = 1.0 - t;
    const double tb = sign * t;
    return ToFloat(Normalize({a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) {
        return Identity();
    }
    const Vector3 right = Vector3::Cross(up, f).Normalized();
    if (right == Vector3::Zero()) {
        return FromToRotation(Vector3::Forward(), f);
    }
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) {
        return Identity();
    }
    const double dot = Vector3::Dot(a, b);
    if (dot < -1.0 + 1e-6) {
        // Half turn: any axis perpendicular to a will do; pick one that is not
        // nearly parallel to it.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised has half the angle
    // between a and b about their common normal.
    const Vector3 c = Vector3::Cross(a, b);
    return ToFloat(Normalize({c.x, c.y, c.z, 1.0 + dot}));
}

}  // namespace engine
