#pragma once

#include <iosfwd>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace lantern {

/// 4x4 float matrix acting on column vectors (v' = M * v), stored column-major so Data() can go
/// straight to OpenGL without transposing. Transforms built here follow the world's
/// left-handed, Y-up, +Z-forward convention; translations are in metres.
class Matrix4x4 {
public:
    /// The identity.
    constexpr Matrix4x4()
        : m_elements{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                     0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    /// Matrix with the given columns.
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m_elements{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y,
                     column1.z, column1.w, column2.x, column2.y, column2.z, column2.w,
                     column3.x, column3.y, column3.z, column3.w} {}

    /// The identity.
    static constexpr Matrix4x4 Identity() { return {}; }
    /// All sixteen elements zero.
    static constexpr Matrix4x4 Zero() {
        return {Vector4::Zero(), Vector4::Zero(), Vector4::Zero(), Vector4::Zero()};
    }

    /// Translation by `translation`.
    static Matrix4x4 Translate(Vector3 translation);
    /// Rotation by the unit quaternion `rotation`.
    static Matrix4x4 Rotate(Quaternion rotation);
    /// Per-axis scale.
    static Matrix4x4 Scale(Vector3 scale);
    /// Scale first, then rotate, then translate: the local-to-parent matrix of a transform.
    /// `rotation` must be unit length.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Object-to-world matrix that places something at `eye` with its Forward towards `target`
    /// (see Quaternion::LookRotation for `up`). A camera's view matrix is its Inverse().
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());
    /// Perspective projection from view space (camera looking along +Z, +Y up) to OpenGL clip
    /// space: view z = nearPlane maps to NDC z -1 and z = farPlane to +1, and clip w is view z.
    /// fovDegrees is the full vertical field of view, aspect is width / height, and
    /// 0 < nearPlane < farPlane (metres).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection from view space (looking along +Z) to OpenGL clip space: the box
    /// [left, right] x [bottom, top] x [nearPlane, farPlane] maps to [-1, 1] on each axis.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);

    /// Element at row, column (each 0 to 3); throws std::out_of_range otherwise.
    float& operator()(int row, int column);
    /// Element at row, column (each 0 to 3); throws std::out_of_range otherwise.
    float operator()(int row, int column) const;
    /// Column 0 to 3; throws std::out_of_range otherwise.
    Vector4 Column(int index) const;
    /// Row 0 to 3; throws std::out_of_range otherwise.
    Vector4 Row(int index) const;
    /// Replaces column 0 to 3; throws std::out_of_range otherwise.
    void SetColumn(int index, Vector4 column);
    /// Replaces row 0 to 3; throws std::out_of_range otherwise.
    void SetRow(int index, Vector4 row);
    /// The sixteen elements, column by column.
    const float* Data() const { return m_elements; }

    /// Determinant.
    float Determinant() const;
    /// General inverse; the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    /// Rows and columns swapped.
    Matrix4x4 Transpose() const;

    /// Point p transformed with the full matrix, divided by the resulting w (left undivided when
    /// w is 0). Use this for projections.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Point p transformed as an affine transform (bottom row ignored); faster than MultiplyPoint.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Direction v transformed by the upper 3x3 only (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    /// True when every element of a and b differs by at most tolerance.
    static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 0.00001f);

    /// Exact comparison of all elements.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

private:
    float m_elements[16];
};

/// Matrix product: (a * b) * v == a * (b * v), so b is applied first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// v transformed by m.
Vector4 operator*(const Matrix4x4& m, Vector4 v);

/// Writes the four rows, one per line.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace lantern
