/*
 * Length-based Vector4 operations built on the squared length, where normalising or projecting
 * onto too short a vector gives zero.
 */
#include "engine/math/Vector4.h"

#include <cmath>

namespace engine {

namespace {

// Below this length a vector has no usable direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Squared-length floor under which Project treats a vector as zero.
constexpr float SQR_EPSILON = 1e-15f;

}  // namespace

float Vector4::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector4 Vector4::Normalized() const {
    const float length = Magnitude();
    return length > NORMALIZE_EPSILON ? *this / length : Zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).Magnitude();
}

Vector4 Vector4::ClampMagnitude(Vector4 vector, float maxLength) {
    const float sqrLength = vector.SqrMagnitude();
    // Comparing squares saves the root, and a zero vector always returns here, so the division
    // below never sees zero.
    if (sqrLength <= maxLength * maxLength) {
        return vector;
    }
    return vector * (maxLength / std::sqrt(sqrLength));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // A negative delta moves away from the target, so its positive square must not trigger the
    // snap.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta * (maxDistanceDelta / std::sqrt(sqrDistance));
}

Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < SQR_EPSILON) {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have any length: (4,0,0,0) onto (2,0,0,0)
    // scales it by 8/4 = 2.
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

}  // namespace engine
