#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

namespace {

// Below this length a vector has no usable direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Squared-length floor under which Project and Angle treat a vector as zero.
constexpr float SQR_EPSILON = 1e-15f;

}  // namespace

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > NORMALIZE_EPSILON ? *this / length : Zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrLength = vector.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) {
        return vector;
    }
    return vector * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta * (maxDistanceDelta / std::sqrt(sqrDistance));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < SQR_EPSILON) {
        return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() < SQR_EPSILON || to.SqrMagnitude() < SQR_EPSILON) {
        return 0.0f;
    }
    // atan2 of |sin| and cos keeps small and near-180 angles accurate, where
    // acos of the normalised dot product loses most of its digits.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace engine
