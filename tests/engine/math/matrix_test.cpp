/*
 * Tests the 4x4 matrix: building it from translation, rotation and scale, inverting it, its memory
 * layout, how it transforms points and vectors, and the projection and camera matrices. Expected
 * values come from independent routes where possible, such as quaternion arithmetic, frustum
 * corners worked out with a tangent, or a matrix multiplied by its inverse. The two MatrixTrs
 * tests share one table of transforms and one set of probe points, so a new row is exercised by
 * both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "math_test_helpers.h"

namespace lantern {
namespace {

using testing::Near;

struct TrsCase {
    Vector3 position;
    Vector3 eulerDegrees;
    Vector3 scale;
};

// No row may have a zero scale component, because the inverse test needs each matrix to be
// invertible. The last row mixes very small and very large scales with a pitch close to 90
// degrees.
constexpr TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
    {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 60}, {1, 1, 1}},
    {{7, -3, 2}, {10, 200, -80}, {2, 0.5f, 3}},
    {{0, 100, -50}, {-60, 15, 170}, {-1, 1, 1}},  // mirrored
    {{1, 1, 1}, {89.9f, 0, 0}, {0.01f, 100, 1}},
};

// The origin exposes the translation alone and the unit points expose one axis at a time. The last
// point mixes the axes with unequal and negative parts.
const Vector3 kProbePoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2.5f, 3, 0.75f}};

TEST(MatrixTrs, AppliesScaleThenRotationThenTranslation) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(::testing::Message()
                     << "T" << c.position << " R" << c.eulerDegrees << " S" << c.scale);
        const Quaternion rotation = Quaternion::Euler(c.eulerDegrees);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
        EXPECT_TRUE(Near(m,
                         Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) *
                             Matrix4x4::Scale(c.scale),
                         1e-4f));
        for (const Vector3 p : kProbePoints) {
            // This route uses no matrix, so an error shared by TRS and the matrix product would
            // still show up here.
            const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-3f));
        }
    }
}

TEST(MatrixTrs, InverseRoundTripsPointsAndGivesIdentity) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(::testing::Message()
                     << "T" << c.position << " R" << c.eulerDegrees << " S" << c.scale);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.eulerDegrees), c.scale);
        const Matrix4x4 inverse = m.Inverse();
        // Both orders are checked because rounding may affect the left and right products
        // differently.
        EXPECT_TRUE(Near(m * inverse, Matrix4x4::Identity(), 1e-4f));
        EXPECT_TRUE(Near(inverse * m, Matrix4x4::Identity(), 1e-4f));
        for (const Vector3 p : kProbePoints) {
            EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
        }
        // Rotation and translation contribute a factor of 1, which leaves the product of the
        // scales: 2 * 0.5 * 3 = 3 for the fifth row and -1 for the mirrored one.
        EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
}

TEST(MatrixInverse, HandlesGeneralAndSingularMatrices) {
    // The bottom row is not (0, 0, 0, 1), so a shortcut meant for affine transforms would give a
    // wrong inverse here.
    const Matrix4x4 general({2, 0, 1, 0.5f}, {1, 3, 0, 0}, {0, 1, 4, 1}, {1, 2, 0, 5});
    EXPECT_TRUE(Near(general * general.Inverse(), Matrix4x4::Identity(), 1e-5f));
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.05f, 5000.0f);
    EXPECT_TRUE(Near(projection.Inverse() * projection, Matrix4x4::Identity(), 1e-4f));

    // Zero scale on y flattens space onto a plane, which cannot be undone. Inverse reports this by
    // returning the zero matrix, so callers can test for it.
    const Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
    // Two equal vectors make the matrix singular even though it contains no zero scale.
    const Matrix4x4 repeatedColumn({1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 1, 0}, {0, 0, 0, 1});
    EXPECT_EQ(repeatedColumn.Inverse(), Matrix4x4::Zero());
}

TEST(MatrixLayout, ColumnMajorColumnVectorsAndTranspose) {
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // Elements are stored column by column, so element (row, column) sits at column * 4 + row. The
    // translation in column 3 starts at 3 * 4 = 12.
    EXPECT_EQ(t.Data()[12], 1.0f);
    EXPECT_EQ(t.Data()[13], 2.0f);
    EXPECT_EQ(t.Data()[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.Column(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.Row(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));

    const Matrix4x4 a({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    const Matrix4x4 b = Matrix4x4::TRS({1, -2, 0.5f}, Quaternion::Euler(20, 30, 40), {1, 2, 3});
    const Matrix4x4 transposed = a.Transpose();
    for (int i = 0; i < 4; ++i) {
        // Transposing only moves elements, so exact equality is expected, unlike the product
        // below, which rounds.
        EXPECT_EQ(transposed.Column(i), a.Row(i));
    }
    EXPECT_TRUE(Near((a * b).Transpose(), b.Transpose() * a.Transpose(), 1e-4f));

    // (a * b) * v applies b first.
    const Vector4 v(0.5f, -1.0f, 2.0f, 1.0f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-3f));

    Matrix4x4 edited;
    edited.SetRow(1, {5, 6, 7, 8});
    // The edits overlap at (1, 2): the row wrote 7 there and the later column replaces it with -2.
    edited.SetColumn(2, {-1, -2, -3, -4});
    EXPECT_EQ(edited(1, 0), 5.0f);
    EXPECT_EQ(edited(1, 2), -2.0f);
    EXPECT_EQ(edited(3, 2), -4.0f);
    // Row and column indices are range-checked and throw; the valid range is 0 to 3.
    EXPECT_THROW(edited(4, 0), std::out_of_range);
    EXPECT_THROW(edited.Column(-1), std::out_of_range);
}

TEST(MatrixTransform, MultiplyVectorIgnoresTranslationMultiplyPointDividesByW) {
    const Matrix4x4 m = Matrix4x4::TRS({10, 20, 30}, Quaternion::Identity(), {2, 2, 2});
    EXPECT_EQ(m.MultiplyVector({1, 1, 1}), Vector3(2, 2, 2));
    // Scale comes first and translation second: 1 * 2 + 10 = 12 on x.
    EXPECT_EQ(m.MultiplyPoint3x4({1, 1, 1}), Vector3(12, 22, 32));

    Matrix4x4 projective;
    projective.SetRow(3, {0, 0, 0.5f, 0});  // w = z / 2
    // At z = 8 the divisor w is 4, so (2, 4, 8) becomes (0.5, 1, 2). MultiplyPoint3x4 skips the
    // bottom row and returns the point unchanged.
    EXPECT_TRUE(Near(projective.MultiplyPoint({2, 4, 8}), Vector3(0.5f, 1.0f, 2.0f), 1e-6f));
    EXPECT_EQ(projective.MultiplyPoint3x4({2, 4, 8}), Vector3(2, 4, 8));
}

TEST(MatrixProjection, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    struct Case {
        float fov, aspect, nearPlane, farPlane;
    };
    const Case cases[] = {{60.0f, 16.0f / 9.0f, 0.1f, 1000.0f},
                          {90.0f, 1.0f, 1.0f, 10.0f},
                          {35.0f, 0.5f, 0.01f, 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fov " << c.fov << " aspect " << c.aspect << " near "
                                          << c.nearPlane << " far " << c.farPlane);
        const Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.nearPlane, c.farPlane);
        // Half the visible height at depth 1. The field of view is vertical: 90 degrees gives
        // tan(45) = 1, and the width follows from the aspect ratio.
        const float halfHeight = std::tan(c.fov * 0.5f * Mathf::kDeg2Rad);
        for (const float depth : {c.nearPlane, c.farPlane}) {
            // Exact comparison works here because depth is a copy of one of the two plane values.
            const float expectedZ = depth == c.nearPlane ? -1.0f : 1.0f;
            // Corners of the frustum at this depth land on the corners of the NDC cube.
            const Vector3 topRight(halfHeight * c.aspect * depth, halfHeight * depth, depth);
            EXPECT_TRUE(Near(p.MultiplyPoint(topRight), Vector3(1.0f, 1.0f, expectedZ), 1e-4f));
            const Vector3 bottomLeft(-topRight.x, -topRight.y, depth);
            EXPECT_TRUE(Near(p.MultiplyPoint(bottomLeft), Vector3(-1.0f, -1.0f, expectedZ), 1e-4f));
            EXPECT_NEAR((p * Vector4(topRight, 1.0f)).w, depth, 1e-4f);  // clip w is view depth
        }
        // Depth stays monotonic, and outside the range falls outside [-1, 1].
        const float middle = p.MultiplyPoint({0, 0, (c.nearPlane + c.farPlane) * 0.5f}).z;
        // Depth is not spread evenly. With planes at 1 and 10 the midpoint 5.5 lands near 0.82,
        // not 0, so only the bounds are checked.
        EXPECT_GT(middle, -1.0f);
        EXPECT_LT(middle, 1.0f);
        EXPECT_LT(p.MultiplyPoint({0, 0, c.nearPlane * 0.5f}).z, -1.0f);
        EXPECT_GT(p.MultiplyPoint({0, 0, c.farPlane * 2.0f}).z, 1.0f);
    }
}

TEST(MatrixProjection, OrthographicMapsTheBoxOntoTheCube) {
    // The arguments run left, right, bottom, top, near, far, as the two opposite corners below
    // show.
    const Matrix4x4 o = Matrix4x4::Orthographic(0.0f, 1920.0f, 0.0f, 1080.0f, -1.0f, 1.0f);
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), Vector3(-1, -1, -1), 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({1920, 1080, 1}), Vector3(1, 1, 1), 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({960, 540, 0}), Vector3(0, 0, 0), 1e-5f));
}

TEST(MatrixProjection, LookAtViewPutsTheTargetAheadOfTheCamera) {
    const Vector3 eye(3.0f, 2.0f, -5.0f);
    const Vector3 target(-1.0f, 0.0f, 4.0f);
    const Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(cameraToWorld.MultiplyPoint3x4(Vector3::Zero()), eye, 1e-5f));
    // LookAt returns the camera's placement in the world, so it has to be inverted to get a view
    // matrix.
    const Matrix4x4 view = cameraToWorld.Inverse();
    const Vector3 targetInView = view.MultiplyPoint3x4(target);
    // The target lies straight ahead on +z at its true distance, since the view neither scales nor
    // mirrors.
    EXPECT_TRUE(Near(targetInView, Vector3(0.0f, 0.0f, Vector3::Distance(eye, target)), 1e-4f));
    // Something above the target appears above the centre of the screen.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.5f, 0.1f, 100.0f) * view;
    const Vector3 above = viewProjection.MultiplyPoint(target + Vector3::Up());
    EXPECT_GT(above.y, 0.0f);
    EXPECT_NEAR(above.x, 0.0f, 1e-4f);
    // Up crossed with the viewing direction points to the camera's right: (0, 1, 0) x (-4, -2, 9)
    // = (9, 0, 4).
    const Vector3 right =
        viewProjection.MultiplyPoint(target + Vector3::Cross(Vector3::Up(), target - eye));
    EXPECT_GT(right.x, 0.0f);
}

}  // namespace
}  // namespace lantern
