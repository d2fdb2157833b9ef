// Authored render content as a whole: templates whose mesh filters, renderers, lights and cameras
// load with their meshes and materials, from a test's own files and from the game's. One story
// across the render components, so it is a suite of its own; each component's own behaviour is in
// its <Class>Test.cpp beside this file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"
#include "support/MathTestSupport.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Vector2;
using engine::Vector3;
using engine::test::IsNear;

using RenderComponentsTest = render_test::ScratchAssetsTest;

TEST_F(RenderComponentsTest, LoadsRenderComponentsAndAssetsFromFiles) {
    // Opened before the load, so that errors logged on the way are caught and can be compared with
    // an empty list.
    engine::LogCapture log;
    WriteResource("Materials/Sea", R"({"type": "Material", "fields": {"color": [0, 0, 1, 1], "shader": "Unlit",
        "textureScales": {"_BaseMap": [4, 2]}}})");
    // The file gives neither normals nor a plain triangle list, so the normals checked below have
    // to be worked out from the sub-meshes.
    WriteResource("Meshes/Ramp", R"({"type": "Mesh", "fields": {
        "vertices": [[0, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 0]],
        "subMeshes": [[0, 1, 2], [0, 2, 3]]}})");
    // The filter names both a primitive and a mesh, and the mesh has to win. The null in the
    // material list must load as an empty slot, so the list keeps two entries. Light type and
    // clear flags are written as plain numbers.
    WriteResource("Templates/Lamp", R"({"object": {"name": "Lamp", "components": [
        {"type": "MeshFilter", "fields": {"primitive": "Capsule", "mesh": {"$asset": "Meshes/Ramp"}}},
        {"type": "MeshRenderer", "fields": {"materials": [{"$asset": "Materials/Sea"}, null],
                                            "castShadows": false, "receiveShadows": false}},
        {"type": "Light", "fields": {"type": 0, "color": [1, 0.5, 0.25, 1], "intensity": 1.5, "shadows": true}},
        {"type": "Camera", "fields": {"clearFlags": 1}}]}})");

    const GameObject* lamp = Assets().LoadTemplate("Templates/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});

    const auto* filter = lamp->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->primitive, "Capsule");
    const Mesh* ramp = filter->SharedMesh();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->Name(), "Ramp");
    EXPECT_EQ(ramp->SubMeshCount(), 2);
    ASSERT_EQ(ramp->normals.size(), 4u);  // worked out on load
    // The ramp has the corners and winding of a square seen from -z, so its normals point to -z.
    EXPECT_THAT(ramp->normals[0], IsNear(Vector3{0, 0, -1}, 1e-5f));
    EXPECT_THAT(ramp->GetBounds().size, IsNear(Vector3{1, 1, 0}, 1e-5f));

    const auto* renderer = lamp->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->materials.size(), 2u);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader, "Unlit");
    EXPECT_EQ(renderer->sharedMaterial()->MainTextureScale(), (Vector2{4, 2}));
    EXPECT_EQ(renderer->SharedMaterials()[1], nullptr);
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);

    const auto* light = lamp->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, engine::Light::DIRECTIONAL);
    EXPECT_EQ(light->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(light->intensity, 1.5f);
    EXPECT_TRUE(light->shadows);
    // The number 1 in the file has to arrive as Depth. Reordering the enum would change the
    // meaning of content already written.
    EXPECT_EQ(lamp->GetComponent<engine::Camera>()->clearFlags, engine::CameraClearFlags::Depth);
}

TEST_F(RenderComponentsTest, TheGamesTemplatesLoadTheirRenderComponents) {
    // The old engine is ended in a statement of its own. In the assignment alone, the new engine
    // would be built while the old one still existed.
    engine_.reset();
    engine_ =
        std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    engine::LogCapture log;
    const GameObject* player = Assets().LoadTemplate("Templates/Player");
    ASSERT_NE(player, nullptr);
    // Errors that mention none of these component names are let through: the player template also
    // holds components this test is not about.
    for (const std::string& error : log.Texts(LogLevel::Error)) {
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("MeshFilter")));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("MeshRenderer")));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("Light")));
    }
    const std::vector<MeshRenderer*> renderers = player->GetComponentsInChildren<MeshRenderer>(true);
    // Guards the loop below, which would pass without checking anything if the player had no
    // renderers.
    ASSERT_FALSE(renderers.empty());
    for (const MeshRenderer* renderer : renderers) {
        ASSERT_NE(renderer->sharedMaterial(), nullptr) << renderer->Name();
        const auto* filter = renderer->Owner().GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr) << renderer->Name();
        EXPECT_NE(filter->SharedMesh(), nullptr) << renderer->Name();
    }
}

}  // namespace
