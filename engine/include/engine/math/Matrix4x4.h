#pragma once

#include <array>
#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 float matrix acting on column vectors (p' = M * p), stored column-major
// so Data() can go straight to the graphics API. A default-constructed matrix
// is all zeros; start from Identity() or one of the builders.
//
// Camera matrices are left-handed to match the game's view: the camera looks
// along its +z with +x to the right and +y up on screen. Projections map view
// depth to normalised device z in [-1, 1] (near to far).
struct Matrix4x4 {
    // elements[col * 4 + row].
    std::array<float, 16> elements{};

    [[nodiscard]] static constexpr Matrix4x4 Identity() {
        Matrix4x4 m;
        m(0, 0) = m(1, 1) = m(2, 2) = m(3, 3) = 1.0f;
        return m;
    }

    // Element at row, col, each in [0, 3].
    [[nodiscard]] constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return elements[static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row)];
    }
    [[nodiscard]] constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return elements[static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row)];
    }
    // The 16 elements column-major; valid while this matrix lives.
    [[nodiscard]] const float* Data() const { return elements.data(); }

    // Column or row by index in [0, 3]. Column 3 of an affine transform is its
    // translation.
    [[nodiscard]] constexpr Vector4 GetColumn(int col) const {
        return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
    }
    [[nodiscard]] constexpr Vector4 GetRow(int row) const {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
    }

    // Translation by t (metres).
    [[nodiscard]] static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 m = Identity();
        m(0, 3) = t.x;
        m(1, 3) = t.y;
        m(2, 3) = t.z;
        return m;
    }
    // Rotation by the unit quaternion r.
    [[nodiscard]] static Matrix4x4 Rotate(Quaternion r);
    // Axis-aligned scale by s.
    [[nodiscard]] static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 m;
        m(0, 0) = s.x;
        m(1, 1) = s.y;
        m(2, 2) = s.z;
        m(3, 3) = 1.0f;
        return m;
    }
    // Translate(t) * Rotate(r) * Scale(s): a point is scaled, then rotated, then
    // translated (the local-to-parent transform of a scene object).
    [[nodiscard]] static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

    // View matrix for a camera at eye looking at target with the given up
    // direction (not parallel to target - eye). In view space the camera looks
    // along +z, +x is right and +y is up.
    [[nodiscard]] static Matrix4x4 LookAtLH(Vector3 eye, Vector3 target, Vector3 up);
    // Perspective projection for a left-handed view. fovYDegrees in (0, 180) is
    // the full vertical field of view, aspect = width / height > 0, and
    // 0 < nearPlane < farPlane in metres. Clip w is the view depth, so it is
    // positive for points in front of the camera.
    [[nodiscard]] static Matrix4x4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Orthographic projection for a left-handed view centred on the view axis.
    // size is half of the visible height in metres (> 0), aspect = width /
    // height > 0 (so half the visible width is size * aspect), and
    // nearPlane != farPlane are view depths in metres.
    [[nodiscard]] static Matrix4x4 OrthoLH(float size, float aspect, float nearPlane, float farPlane);

    // The matrix that undoes this one. A singular matrix (determinant 0 or not
    // finite) gives the all-zero matrix.
    [[nodiscard]] Matrix4x4 Inverse() const;
    [[nodiscard]] Matrix4x4 Transpose() const;
    [[nodiscard]] float Determinant() const;

    // Full projective transform of the point (x, y, z, 1), divided by the
    // resulting w. Use for projection matrices; w == 0 gives infinities.
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform of a point: the bottom row is ignored (taken as 0 0 0 1).
    // Cheaper than MultiplyPoint for TRS matrices.
    [[nodiscard]] constexpr Vector3 MultiplyPoint3x4(Vector3 point) const {
        const Matrix4x4& m = *this;
        return {m(0, 0) * point.x + m(0, 1) * point.y + m(0, 2) * point.z + m(0, 3),
                m(1, 0) * point.x + m(1, 1) * point.y + m(1, 2) * point.z + m(1, 3),
                m(2, 0) * point.x + m(2, 1) * point.y + m(2, 2) * point.z + m(2, 3)};
    }
    // Transforms a direction: the upper-left 3x3 only, no translation.
    [[nodiscard]] constexpr Vector3 MultiplyVector(Vector3 vector) const {
        const Matrix4x4& m = *this;
        return {m(0, 0) * vector.x + m(0, 1) * vector.y + m(0, 2) * vector.z,
                m(1, 0) * vector.x + m(1, 1) * vector.y + m(1, 2) * vector.z,
                m(2, 0) * vector.x + m(2, 1) * vector.y + m(2, 2) * vector.z};
    }
};

// Matrix product: (a * b) * p == a * (b * p), i.e. b is applied first.
[[nodiscard]] constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, col);
            }
            result(row, col) = sum;
        }
    }
    return result;
}

[[nodiscard]] constexpr Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

// Exact element equality.
[[nodiscard]] constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    return a.elements == b.elements;
}

}  // namespace engine
