// Meshes: normals and bounds worked out from the triangles, sub-meshes, and the built-in primitives.
#include "engine/render/Mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"
#include "support/MathTestSupport.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Mesh;
using engine::Vector3;
using engine::test::IsNear;

using MeshTest = render_test::ScratchAssetsTest;

TEST_F(MeshTest, NormalsFaceTheSideTheTrianglesAreWoundFor) {
    Mesh mesh;
    // A square in the xy plane, wound for a camera at -z: its front faces -z.
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {5, 5, 5}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    const std::uint64_t before = mesh.Version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.Version(), before);
    ASSERT_EQ(mesh.normals.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_THAT(mesh.normals[i], IsNear(Vector3{0, 0, -1}, 1e-5f)) << i;
    EXPECT_EQ(mesh.normals[4], Vector3::Up());  // in no triangle

    mesh.RecalculateBounds();
    EXPECT_THAT(mesh.GetBounds().center, IsNear(Vector3{2.5f, 2.5f, 2.5f}, 1e-5f));
    EXPECT_THAT(mesh.GetBounds().size, IsNear(Vector3{5, 5, 5}, 1e-5f));

    mesh.subMeshes = {{0, 1, 2}, {0, 2, 3, 4}};
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_THAT(mesh.SubMeshIndices(1), ::testing::ElementsAre(0, 2, 3, 4));
    EXPECT_TRUE(mesh.SubMeshIndices(2).empty());
    mesh.Clear();
    EXPECT_EQ(mesh.SubMeshCount(), 1);
    EXPECT_TRUE(mesh.SubMeshIndices(0).empty());
}

// Every built-in primitive has its size, and every face (and every vertex normal) points away
// from the inside: a face wound the wrong way would not be drawn.
struct PrimitiveCase {
    std::string name;
    Vector3 size;
    Vector3 outward;  // the one direction every face takes; zero for solids (away from the centre)
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, HasItsSizeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    const Mesh* mesh = Mesh::Primitive(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), c.name);
    EXPECT_THAT(mesh->GetBounds().size, IsNear(c.size, 1e-4f));
    EXPECT_THAT(mesh->GetBounds().center, IsNear(Vector3::Zero(), 1e-4f));
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    ASSERT_FALSE(mesh->triangles.empty());
    int faces = 0;
    for (std::size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const Vector3 a = mesh->vertices[mesh->triangles[i]];
        const Vector3 b = mesh->vertices[mesh->triangles[i + 1]];
        const Vector3 d = mesh->vertices[mesh->triangles[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, d - a);
        if (face.Magnitude() < 1e-7f) continue;  // the poles' slivers
        ++faces;
        const Vector3 away = c.outward == Vector3::Zero() ? (a + b + d) / 3.0f : c.outward;
        ASSERT_GT(Vector3::Dot(face, away), 0.0f) << "triangle " << i / 3;
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_GT(Vector3::Dot(mesh->normals[mesh->triangles[i + k]], face), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_GT(faces, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{"Cube", {1, 1, 1}, {}}, PrimitiveCase{"Sphere", {1, 1, 1}, {}},
                                           PrimitiveCase{"Cylinder", {1, 2, 1}, {}},
                                           PrimitiveCase{"Capsule", {1, 2, 1}, {}},
                                           PrimitiveCase{"Plane", {10, 0, 10}, {0, 1, 0}},
                                           PrimitiveCase{"Quad", {1, 1, 0}, {0, 0, -1}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
