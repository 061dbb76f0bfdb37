// Meshes: the primitives face outwards with the winding the renderer culls by, and OBJ files
// load mirrored into the left-handed world with clear errors for broken files.

#include "support/temp_dir.h"

#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lantern::test {
namespace {

// Winding is checked without drawing anything: the cross product of two edges gives the side a
// triangle faces, which is compared first with the stored normals and then with the shape's own
// geometry.
TEST(Mesh, EveryPrimitiveTriangleFacesOutwardsAndHasUnitNormals) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {{PrimitiveType::Box, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        const MeshRef mesh = Mesh::Primitive(c.type);
        SCOPED_TRACE(mesh->Name());
        EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().Size(), c.size, 1e-4f));
        EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().center, Vector3::Zero(), 1e-4f));
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        // The loop reads three indices at a time, so a leftover one or two would make it run past
        // the end.
        ASSERT_EQ(idx.size() % 3, 0u);
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vector3 a = v[idx[t]].position, b = v[idx[t + 1]].position,
                          cc = v[idx[t + 2]].position;
            // Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1), a face toward -Z; swapping the last
            // two turns it to +Z.
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            if (face.SqrMagnitude() < 1e-12f) continue;  // the poles' degenerate corners
            const Vector3 normal = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            ASSERT_GT(Vector3::Dot(face, normal), 0) << "triangle " << t / 3 << " is wound inwards";
            // The plane and the quad contain the origin, so the centroid test below would give
            // zero for them and a fixed axis is checked instead. The solids are convex and centred
            // on the origin, so there the centroid itself points outwards.
            if (c.type == PrimitiveType::Plane) ASSERT_GT(face.y, 0);
            else if (c.type == PrimitiveType::Quad) ASSERT_LT(face.z, 0) << "the quad faces -Z";
            else
                ASSERT_GT(Vector3::Dot(face, (a + b + cc) / 3.0f), 0)
                    << "points away from the centre";
        }
        for (const auto& vertex : v) ASSERT_NEAR(vertex.normal.Magnitude(), 1.0f, 1e-4f);
    }
}

TEST(Mesh, ObjFilesLoadMirroredWithFannedFacesAndComputedNormals) {
    TempDir dir;
    std::ofstream(dir / "quad.obj")
        << "# a unit square in the XY plane, counter-clockwise seen from +Z\n"
           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "f 1/1 2/2 3/3 4/4\n";
    std::string error;
    const MeshRef mesh = Mesh::Load(dir.Path(), "quad.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    // Four corners fan into two triangles, hence six indices. The file's x runs from 0 to 1, so
    // mirrored it runs from -1 to 0.
    EXPECT_EQ(mesh->Indices().size(), 6u);
    EXPECT_EQ(mesh->Source(), "quad.obj");
    // X is mirrored; the face that looked at +Z in the file still looks at +Z here.
    EXPECT_FLOAT_EQ(mesh->LocalBounds().Min().x, -1);
    // The file has no normals, so these come from the faces. Mirroring one axis reverses the
    // winding, and corners kept in file order would yield -Z.
    for (const auto& v : mesh->Vertices())
        EXPECT_TRUE(Vector3::Approximately(v.normal, Vector3::Forward(), 1e-5f));
}

TEST(Mesh, BrokenObjFilesNameTheFileAndLine) {
    TempDir dir;
    // Only two vertices exist, so corner 7 on the third line refers to nothing.
    std::ofstream(dir / "bad.obj") << "v 0 0 0\nv 1 0 0\nf 1 2 7\n";
    std::ofstream(dir / "empty.obj") << "v 0 0 0\n";
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c :
         {Case{"bad.obj", "bad.obj:3: bad corner '7'"}, Case{"empty.obj", "no faces"},
          Case{"missing.obj", "no mesh 'missing.obj'"}}) {
        std::string error;
        EXPECT_EQ(Mesh::Load(dir.Path(), c.path, error), nullptr);
        // A substring match, so the loader may put more text around the expected part.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lantern::test
