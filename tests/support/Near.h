// Tolerant comparisons of computed vectors and rotations, with failure messages that show both
// values. One place for them, so that every suite means the same by "near".
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vexmoor::testsupport {

// Each component within `tolerance` (an axis-aligned box around `expected`).
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
    if (engine::Vector3::ApproximatelyEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Within `distance` of `expected` (a ball around it).
inline ::testing::AssertionResult Within(const engine::Vector3& actual, const engine::Vector3& expected,
                                         float distance = 1e-4f) {
    const float off = engine::Vector3::Distance(actual, expected);
    if (off < distance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is " << off
                                         << " from (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation: |dot| of the unit quaternions at least 1 - tolerance (q and -q are one rotation).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float tolerance = 1e-5f) {
    const float dot = std::fabs(engine::Quaternion::Dot(actual, expected));
    if (dot >= 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: |dot| = " << dot << ", actual (" << actual.x << ", "
                                         << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// The same rotation to within `degrees` of turn (Quaternion::Angle), for checks stated in degrees.
inline ::testing::AssertionResult RotationWithin(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                                 float degrees) {
    const float apart = engine::Quaternion::Angle(actual, expected);
    if (apart < degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations " << apart << " degrees apart";
}

}  // namespace vexmoor::testsupport
