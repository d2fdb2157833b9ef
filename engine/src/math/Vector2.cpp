#include "engine/math/Vector2.h"

#include <cmath>

namespace engine {

namespace {

// Below this length a vector has no usable direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Squared-length floor under which Project and Angle treat a vector as zero.
constexpr float SQR_EPSILON = 1e-15f;

// z of the 3-D cross product: positive when b is counter-clockwise from a.
constexpr float CrossZ(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > NORMALIZE_EPSILON ? *this / length : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    const float sqrLength = vector.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) {
        return vector;
    }
    return vector * (maxLength / std::sqrt(sqrLength));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta * (maxDistanceDelta / std::sqrt(sqrDistance));
}

Vector2 Vector2::Project(Vector2 vector, Vector2 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < SQR_EPSILON) {
        return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return Mathf::Abs(SignedAngle(from, to));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    if (from.SqrMagnitude() < SQR_EPSILON || to.SqrMagnitude() < SQR_EPSILON) {
        return 0.0f;
    }
    // atan2 keeps small and near-180 angles accurate, unlike acos of the dot.
    return std::atan2(CrossZ(from, to), Dot(from, to)) * Mathf::Rad2Deg;
}

}  // namespace engine
