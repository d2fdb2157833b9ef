#pragma once

// Printers and matchers shared by the math tests, so failures show the values
// that differ instead of raw bytes.

#include <ostream>
#include <type_traits>

#include <gmock/gmock.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// gtest finds these by argument-dependent lookup.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << "Color32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    *os << "[";
    for (int row = 0; row < 4; ++row) {
        *os << (row == 0 ? "" : "; ") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " " << m(row, 3);
    }
    *os << "]";
}

}  // namespace engine

namespace engine::test {

// Any vector type: every component within epsilon of expected.
MATCHER_P2(IsNear, expected, epsilon, "") {
    return std::decay_t<decltype(arg)>::ApproximatelyEqual(arg, expected, epsilon);
}

// Quaternions that rotate the three axes to the same places, i.e. the same
// rotation whatever their sign. Deliberately independent of Quaternion::Angle
// so that Angle itself can be tested with it.
MATCHER_P2(IsSameRotation, expected, epsilon, "") {
    for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        if (!Vector3::ApproximatelyEqual(arg * axis, expected * axis, epsilon)) {
            return false;
        }
    }
    return true;
}

// Every element within epsilon.
MATCHER_P2(IsMatrixNear, expected, epsilon, "") {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float difference = arg(row, col) - expected(row, col);
            if (difference > epsilon || difference < -epsilon) {
                *result_listener << "first difference at (" << row << ", " << col << ")";
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine::test
