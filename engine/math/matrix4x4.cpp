/*
 * Builds, combines, inverts and applies 4x4 transforms. Elements are stored column by column and
 * vectors are columns multiplied on the right, so in a * b the matrix b acts first. Rotate, Scale
 * and LookAt are special cases of TRS, while Inverse and Determinant share the Minors helper. Code
 * that reads the raw element array must keep to the index column * 4 + row.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace lantern {
namespace {

// An index of 4 could otherwise still land inside the 16 elements and silently hit the wrong one.
void CheckIndex(int index) {
    if (index < 0 || index > 3) {
        throw std::out_of_range("Matrix4x4 row and column indices must be 0 to 3");
    }
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
    Matrix4x4 m;
    // Writes the last column alone and relies on a default-constructed matrix being the identity
    // for the rest.
    m.SetColumn(3, Vector4(translation, 1.0f));
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::Zero(), rotation, Vector3::One());
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
}

// Scales first, then rotates, then moves. The three axis columns are the rotated unit axes, each
// stretched by its own scale factor. The rotation must be a unit quaternion, or the axes come out
// skewed or stretched. Example: a quarter turn about y has y = w = 0.7071, so yy and wy are 0.5,
// right becomes (0, 0, -1) and forward (1, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    const Vector4 right(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f);
    const Vector4 up(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f);
    const Vector4 forward(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f);
    return {right * scale.x, up * scale.y, forward * scale.z, Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The origin maps to eye, so this matrix places an object in the world; a view matrix is its
    // inverse.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

// The field of view is vertical, as aspect divides only the x scale. Points in front have positive
// z, and the 1 in the bottom row copies z into w for the later divide. Depth maps to [-1, 1]: with
// near 1 and far 3, z' is 2z - 3, so z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. The planes
// must differ and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float focal = 1.0f / std::tan(fovDegrees * Mathf::kDeg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    Matrix4x4 m = Zero();
    m(0, 0) = focal / aspect;
    m(1, 1) = focal;
    m(2, 2) = (farPlane + nearPlane) / depth;
    m(2, 3) = -2.0f * farPlane * nearPlane / depth;
    m(3, 2) = 1.0f;
    return m;
}

// Maps the box to [-1, 1] on each axis without touching w, again starting from an identity matrix.
// With near 1 and far 3, z' = z - 2, which takes 1 to -1 and 3 to 1. Opposite sides must differ,
// or the divisions are by zero.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    Matrix4x4 m;
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = 2.0f / (farPlane - nearPlane);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

float& Matrix4x4::operator()(int row, int column) {
    CheckIndex(row);
    CheckIndex(column);
    // Column-major: row 1 of column 3, the y translation, is element 13.
    return m_elements[column * 4 + row];
}

float Matrix4x4::operator()(int row, int column) const {
    CheckIndex(row);
    CheckIndex(column);
    return m_elements[column * 4 + row];
}

Vector4 Matrix4x4::Column(int index) const {
    CheckIndex(index);
    const float* c = m_elements + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::Row(int index) const {
    CheckIndex(index);
    // Neighbours in a row lie four elements apart, whereas a column is contiguous.
    return {m_elements[index], m_elements[4 + index], m_elements[8 + index],
            m_elements[12 + index]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    CheckIndex(index);
    float* c = m_elements + index * 4;
    c[0] = column.x;
    c[1] = column.y;
    c[2] = column.z;
    c[3] = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    CheckIndex(index);
    m_elements[index] = row.x;
    m_elements[4 + index] = row.y;
    m_elements[8 + index] = row.z;
    m_elements[12 + index] = row.w;
}

namespace {

// 2x2 sub-determinants of the top two and bottom two rows; the cofactors of a 4x4 matrix are
// all combinations of these. Double precision keeps projection matrices, whose elements span
// many orders of magnitude, invertible.
struct Minors {
    // Indexed [row][column], unlike the column-major storage of the matrix; the copy loop goes
    // through operator() to convert.
    double a[4][4];
    double s[6];
    double c[6];
    double determinant;

    explicit Minors(const Matrix4x4& m) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                a[row][column] = m(row, column);
            }
        }
        // Each s pairs two columns of rows 0 and 1, in the order 01, 02, 03, 12, 13, 23. The c
        // values below pair the same columns of rows 2 and 3.
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        // Each s is multiplied by the c of the two columns it leaves out, so s[0] (columns 0 and
        // 1) meets c[5] (columns 2 and 3).
        determinant =
            s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

// Narrowed to float, so it can read 0 for a matrix that Inverse still handles: a uniform scale of
// 1e-16 has determinant 1e-48, below the smallest float but fine in double.
float Matrix4x4::Determinant() const { return static_cast<float>(Minors(*this).determinant); }

// Divides the adjugate by the determinant. A singular matrix, or one whose determinant is not
// finite, gives the zero matrix instead of an exception, so callers that may meet one need to
// check for it.
Matrix4x4 Matrix4x4::Inverse() const {
    const Minors k(*this);
    if (k.determinant == 0.0 || !std::isfinite(k.determinant)) {
        return Zero();
    }
    const auto& a = k.a;
    const double* s = k.s;
    const double* c = k.c;
    // The adjugate is the transposed cofactor matrix, already laid out as [row][column] of the
    // result. The first two columns use the c minors and the last two the s minors.
    const double adjugate[4][4] = {{a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3],
                                    -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
                                    a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3],
                                    -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]},
                                   {-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1],
                                    a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
                                    -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1],
                                    a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]},
                                   {a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0],
                                    -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
                                    a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0],
                                    -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]},
                                   {-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0],
                                    a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
                                    -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0],
                                    a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]}};
    const double scale = 1.0 / k.determinant;
    Matrix4x4 inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Narrowed to float at the very end, so the intermediate products keep double
            // precision.
            inverse.m_elements[column * 4 + row] =
                static_cast<float>(adjugate[row][column] * scale);
        }
    }
    return inverse;
}

// The four-vector constructor takes columns, so passing rows swaps the two.
Matrix4x4 Matrix4x4::Transpose() const { return {Row(0), Row(1), Row(2), Row(3)}; }

// Full transform with the perspective divide, needed for projection matrices. When w is 0 the
// point has no finite image and the undivided x, y, z are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 result = *this * Vector4(p, 1.0f);
    if (result.w == 0.0f) {
        return result.ToVector3();
    }
    return result.ToVector3() / result.w;
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is (0,
// 0, 0, 1), as TRS produces.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const float* e = m_elements;
    return {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
            e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
            e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]};
}

// Leaves out elements 12 to 14, so translation has no effect on directions. Scale still applies,
// and the result may change length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const float* e = m_elements;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
            e[2] * v.x + e[6] * v.y + e[10] * v.z};
}

bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN difference counts as unequal; a plain > would let
        // it pass.
        if (!(Mathf::Abs(a.m_elements[i] - b.m_elements[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

// Exact comparison: a matrix holding a NaN is not even equal to itself, while 0 and -0 match.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m_elements[i] != b.m_elements[i]) {
            return false;
        }
    }
    return true;
}

// Each column of the product is a applied to the matching column of b, which is why b takes effect
// first on a vector.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return {a * b.Column(0), a * b.Column(1), a * b.Column(2), a * b.Column(3)};
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    const float* e = m.Data();
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
            e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
            e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
            e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w};
}

// Prints one row per line, with no newline after the last.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    for (int row = 0; row < 4; ++row) {
        out << m.Row(row) << (row < 3 ? "\n" : "");
    }
    return out;
}

}  // namespace lantern
