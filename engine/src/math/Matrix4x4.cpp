/*
 * Builds and inverts 4x4 transforms for left-handed cameras and scene objects. Rotation and TRS
 * matrices are filled in by hand, while camera matrices, inverse and determinant are converted to
 * glm and back element by element. Vectors are columns, so translation sits in column 3.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

// glm does the inversion and the camera matrices; it stays inside this file so
// the public headers carry no third-party types.
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Both are column-major: glm's m[col][row] is our (row, col).
glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 result(0.0f);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            result[col][row] = m(row, col);
        }
    }
    return result;
}

Matrix4x4 FromGlm(const glm::mat4& m) {
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            result(row, col) = m[col][row];
        }
    }
    return result;
}

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// Expects a unit quaternion; any other length would distort the result. A quarter turn about z has
// z = w = 0.7071, so zz and wz are 0.5, which gives m(0, 0) = 0, m(0, 1) = -1 and m(1, 0) = 1.
Matrix4x4 Matrix4x4::Rotate(Quaternion r) {
    const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    Matrix4x4 m = Identity();
    m(0, 0) = 1.0f - 2.0f * (yy + zz);
    m(0, 1) = 2.0f * (xy - wz);
    m(0, 2) = 2.0f * (xz + wy);
    m(1, 0) = 2.0f * (xy + wz);
    m(1, 1) = 1.0f - 2.0f * (xx + zz);
    m(1, 2) = 2.0f * (yz - wx);
    m(2, 0) = 2.0f * (xz - wy);
    m(2, 1) = 2.0f * (yz + wx);
    m(2, 2) = 1.0f - 2.0f * (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    // Rotate(r) * Scale(s) scales each rotation column; then add translation.
    Matrix4x4 m = Rotate(r);
    // Only the upper three rows change; the bottom row stays 0, 0, 0, 1 from Identity.
    for (int row = 0; row < 3; ++row) {
        m(row, 0) *= s.x;
        m(row, 1) *= s.y;
        m(row, 2) *= s.z;
    }
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

Matrix4x4 Matrix4x4::LookAtLH(Vector3 eye, Vector3 target, Vector3 up) {
    return FromGlm(glm::lookAtLH(ToGlm(eye), ToGlm(target), ToGlm(up)));
}

// The field of view is vertical and in degrees. Depth maps to -1 at the near plane and 1 at the
// far plane.
Matrix4x4 Matrix4x4::PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    assert(fovYDegrees > 0.0f && fovYDegrees < 180.0f);
    assert(aspect > 0.0f);
    assert(nearPlane > 0.0f && nearPlane < farPlane);
    return FromGlm(glm::perspectiveLH_NO(fovYDegrees * Mathf::Deg2Rad, aspect, nearPlane, farPlane));
}

// The size is half the view height: size 5 with aspect 2 covers 20 by 10 units.
Matrix4x4 Matrix4x4::OrthoLH(float size, float aspect, float nearPlane, float farPlane) {
    assert(size > 0.0f && aspect > 0.0f && nearPlane != farPlane);
    const float halfWidth = size * aspect;
    return FromGlm(glm::orthoLH_NO(-halfWidth, halfWidth, -size, size, nearPlane, farPlane));
}

Matrix4x4 Matrix4x4::Inverse() const {
    const float determinant = Determinant();
    // A singular or overflowing matrix yields a default-constructed Matrix4x4 instead of
    // infinities or NaN from dividing by the determinant.
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        return Matrix4x4{};
    }
    return FromGlm(glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result(col, row) = (*this)(row, col);
        }
    }
    return result;
}

float Matrix4x4::Determinant() const {
    return glm::determinant(ToGlm(*this));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 p = *this * Vector4::Point(point);
    // The divide by w applies perspective; with a TRS matrix w stays 1 and the divide changes
    // nothing.
    return Vector3{p.x, p.y, p.z} / p.w;
}

}  // namespace engine
