// Mesh filters: the mesh they hand the renderer (their own, a shared one or a built-in primitive),
// and the mesh a spawned copy gets.
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshFilter;

using MeshFilterTest = render_test::ScratchAssetsTest;

TEST_F(MeshFilterTest, AFilterDrawsItsMeshOverItsPrimitive) {
    auto& filter = GameObject::Create("Crate").AddComponent<MeshFilter>();
    EXPECT_EQ(filter.SharedMesh(), nullptr);
    filter.primitive = "Cube";
    EXPECT_EQ(filter.SharedMesh(), Mesh::Primitive("Cube"));
    filter.primitive = "Teapot";
    EXPECT_EQ(filter.SharedMesh(), nullptr);

    Mesh shared("Shared");
    filter.SetSharedMesh(&shared);
    EXPECT_EQ(filter.SharedMesh(), &shared);
    filter.SetSharedMesh(nullptr);
    filter.primitive = "Sphere";
    EXPECT_EQ(filter.SharedMesh(), Mesh::Primitive("Sphere"));

    Mesh& built = filter.SetMesh(std::make_unique<Mesh>("Sea"));
    EXPECT_EQ(filter.SharedMesh(), &built);
    EXPECT_EQ(built.Name(), "Sea");
}

TEST_F(MeshFilterTest, ASpawnedCopyOfAFilterChangesAMeshOfItsOwn) {
    GameObject& sea = GameObject::Create("Sea");
    auto& filter = sea.AddComponent<MeshFilter>();
    Mesh& mesh = filter.SetMesh(std::make_unique<Mesh>("Sea"));
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh.triangles = {0, 2, 1};

    auto* copy = GameObject::Instantiate(sea).GetComponent<MeshFilter>();
    ASSERT_NE(copy, nullptr);
    const Mesh* copied = copy->SharedMesh();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &mesh);
    EXPECT_EQ(copied->vertices, mesh.vertices);
    mesh.vertices[0].y = 3.0f;
    EXPECT_EQ(copied->vertices[0].y, 0.0f);

    Mesh elsewhere("Elsewhere");
    filter.SetSharedMesh(&elsewhere);
    auto* second = GameObject::Instantiate(sea).GetComponent<MeshFilter>();
    EXPECT_EQ(second->SharedMesh(), &elsewhere);  // a mesh owned elsewhere stays shared
}

}  // namespace
