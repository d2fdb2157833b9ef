// The render components and assets as game code drives them, without a window: material slots
// shared or owned, mesh filters and meshes, the built-in primitives, global shader values, render
// settings, screen mapping of cameras, captures without a window, particles in motion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/math/MathTestSupport.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/debug/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::LogLevel;
using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::test::IsNear;

// A headless engine on an assets folder of the test's own, into which tests write files.
class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = fs::temp_directory_path() / ("vexmoor-render-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "resources");
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .assetsRoot = root_});
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void WriteResource(const std::string& resourcePath, const std::string& json) {
        const fs::path file = root_ / "resources" / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    engine::AssetDatabase& Assets() { return engine_->Assets(); }

    static Material& NewMaterial(std::vector<std::unique_ptr<Material>>& keep, const std::string& name, Color color) {
        keep.push_back(std::make_unique<Material>());
        keep.back()->SetIdentity("Materials/" + name, name);
        keep.back()->color = color;
        return *keep.back();
    }

    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

// --- material slots

TEST_F(RenderComponentsTest, SharedMaterialsAreTheSlotsAndChangeForEveryUser) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    auto& first = GameObject::Create("First").AddComponent<MeshRenderer>();
    auto& second = GameObject::Create("Second").AddComponent<MeshRenderer>();
    first.materials = {&wood, nullptr, &bone};
    second.SetSharedMaterial(&wood);

    EXPECT_THAT(first.SharedMaterials(), ::testing::ElementsAre(&wood, nullptr, &bone));
    EXPECT_EQ(first.sharedMaterial(), &wood);
    EXPECT_EQ(second.sharedMaterial(), &wood);

    first.sharedMaterial()->color = Color::Blue();  // a shared asset: both see it
    EXPECT_EQ(second.sharedMaterial()->color, Color::Blue());

    second.SetSharedMaterials({&bone});
    EXPECT_THAT(second.SharedMaterials(), ::testing::ElementsAre(&bone));

    auto& empty = GameObject::Create("Empty").AddComponent<MeshRenderer>();
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_TRUE(empty.Materials().empty());
}

TEST_F(RenderComponentsTest, OwnMaterialsAreCopiesMadeOnFirstUseThatTakeTheSlotsPlace) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    wood.mainTexture = "textures/wood.png";
    wood.SetTextureOffset("_BaseMap", {0.5f, 0.0f});
    auto& renderer = GameObject::Create("Barrel").AddComponent<MeshRenderer>();
    auto& neighbour = GameObject::Create("Neighbour").AddComponent<MeshRenderer>();
    renderer.materials = {&wood, nullptr, &bone};
    neighbour.materials = {&wood};

    Material* own = renderer.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &wood);
    EXPECT_EQ(own->Name(), "Wood (Instance)");
    EXPECT_EQ(own->color, Color::Red());
    EXPECT_EQ(own->mainTexture, "textures/wood.png");
    EXPECT_EQ(own->GetTextureOffset("_BaseMap"), (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(renderer.material(), own);        // made once
    EXPECT_EQ(renderer.sharedMaterial(), own);  // and it is what the slot holds now
    EXPECT_TRUE(renderer.OwnsMaterial(own));
    EXPECT_FALSE(renderer.OwnsMaterial(&wood));

    own->color = Color::Green();
    EXPECT_EQ(wood.color, Color::Red());  // the asset and its other users are untouched
    EXPECT_EQ(neighbour.sharedMaterial(), &wood);

    const std::vector<Material*> all = renderer.Materials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], own);  // slot 0 already had its copy
    EXPECT_EQ(all[1], nullptr);
    ASSERT_NE(all[2], nullptr);
    EXPECT_NE(all[2], &bone);
    EXPECT_EQ(all[2]->Name(), "Bone (Instance)");
    EXPECT_EQ(renderer.Materials(), all);
}

TEST_F(RenderComponentsTest, ASpawnedCopyOwnsCopiesOfTheOriginalsOwnMaterials) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    GameObject& original = GameObject::Create("Barrel");
    auto& renderer = original.AddComponent<MeshRenderer>();
    renderer.materials = {&wood, &bone};
    renderer.castShadows = false;
    Material* own = renderer.material();
    own->color = Color::Green();

    auto* copy = GameObject::Instantiate(original).GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->castShadows);
    Material* copied = copy->sharedMaterial();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, own);
    EXPECT_TRUE(copy->OwnsMaterial(copied));
    EXPECT_EQ(copied->color, Color::Green());
    EXPECT_EQ(copied->Name(), "Wood (Instance)");
    EXPECT_EQ(copy->SharedMaterials()[1], &bone);  // shared slots stay shared

    copied->color = Color::Blue();
    EXPECT_EQ(own->color, Color::Green());
    GameObject::Destroy(original);
    engine_->RunFrame();
    EXPECT_EQ(copy->sharedMaterial(), copied);  // lives with its own renderer
}

TEST_F(RenderComponentsTest, MaterialsReadTheMainTextureOffsetFromBaseMapFirst) {
    Material material;
    EXPECT_EQ(material.shader, "Lit");
    EXPECT_EQ(material.MainTextureOffset(), Vector2::Zero());
    EXPECT_EQ(material.MainTextureScale(), Vector2::One());
    material.SetTextureOffset("_MainTex", {0.25f, 0.0f});
    EXPECT_EQ(material.MainTextureOffset(), (Vector2{0.25f, 0.0f}));
    material.SetTextureOffset("_BaseMap", {0.75f, 0.5f});
    EXPECT_EQ(material.MainTextureOffset(), (Vector2{0.75f, 0.5f}));
    material.SetTextureScale("_MainTex", {2.0f, 3.0f});
    EXPECT_EQ(material.MainTextureScale(), (Vector2{2.0f, 3.0f}));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.0f);
    material.SetFloat("_Glossiness", 0.5f);
    material.shader = "Unlit";

    Material copy;
    copy.CopyPropertiesFrom(material);
    EXPECT_EQ(copy.shader, "Unlit");
    EXPECT_EQ(copy.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(copy.MainTextureScale(), (Vector2{2.0f, 3.0f}));
    EXPECT_EQ(copy.MainTextureOffset(), (Vector2{0.75f, 0.5f}));
}

// --- meshes and filters

TEST_F(RenderComponentsTest, AFilterDrawsItsMeshOverItsPrimitive) {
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

TEST_F(RenderComponentsTest, ASpawnedCopyOfAFilterChangesAMeshOfItsOwn) {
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

TEST_F(RenderComponentsTest, NormalsFaceTheSideTheTrianglesAreWoundFor) {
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

// --- authored content

TEST_F(RenderComponentsTest, LoadsRenderComponentsAndAssetsFromFiles) {
    engine::LogCapture log;
    WriteResource("Materials/Sea", R"({"type": "Material", "fields": {"color": [0, 0, 1, 1], "shader": "Unlit",
        "textureScales": {"_BaseMap": [4, 2]}}})");
    WriteResource("Meshes/Ramp", R"({"type": "Mesh", "fields": {
        "vertices": [[0, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 0]],
        "subMeshes": [[0, 1, 2], [0, 2, 3]]}})");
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
    EXPECT_EQ(lamp->GetComponent<engine::Camera>()->clearFlags, engine::CameraClearFlags::Depth);
}

TEST_F(RenderComponentsTest, RenderSettingsComeFromTheirAssetOrAreTheDefaults) {
    engine::LogCapture log;
    const engine::RenderSettings& defaults = engine::RenderSettings::Current();
    EXPECT_EQ(defaults.fogDensity, 0.0f);
    EXPECT_EQ(defaults.ambientColor, engine::RenderSettings{}.ambientColor);
    EXPECT_TRUE(log.Lines().empty());  // no file is no fault

    WriteResource("Settings/Render", R"({"type": "RenderSettings", "fields": {"ambientColor": [0.1, 0.2, 0.3, 1],
        "fogColor": [1, 1, 1, 1], "fogDensity": 0.02}})");
    const engine::RenderSettings& loaded = engine::RenderSettings::Current();
    EXPECT_EQ(loaded.ambientColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(loaded.fogColor, Color::White());
    EXPECT_EQ(loaded.fogDensity, 0.02f);
    EXPECT_EQ(&engine::RenderSettings::Current(), &loaded);
}

TEST_F(RenderComponentsTest, TheGamesTemplatesLoadTheirRenderComponents) {
    engine_.reset();
    engine_ =
        std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    engine::LogCapture log;
    const GameObject* player = Assets().LoadTemplate("Templates/Player");
    ASSERT_NE(player, nullptr);
    for (const std::string& error : log.Texts(LogLevel::Error)) {
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("MeshFilter")));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("MeshRenderer")));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("Light")));
    }
    const std::vector<MeshRenderer*> renderers = player->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const MeshRenderer* renderer : renderers) {
        ASSERT_NE(renderer->sharedMaterial(), nullptr) << renderer->Name();
        const auto* filter = renderer->Owner().GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr) << renderer->Name();
        EXPECT_NE(filter->SharedMesh(), nullptr) << renderer->Name();
    }
}

// --- global shader values

TEST_F(RenderComponentsTest, GlobalShaderValuesKeepTheirValueByName) {
    engine::Shader::ClearGlobals();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 0.0f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ActorPosition"), Vector4::Zero());

    engine::Shader::SetGlobalFloat("_InteractionRadius", 2.0f);
    engine::Shader::SetGlobalVector("_ActorPosition", {1, 2, 3, 0});
    engine::Shader::SetGlobalColor("_Tint", Color::Red());
    engine::Shader::SetGlobalFloat("_InteractionRadius", 2.5f);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 2.5f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ActorPosition"), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(engine::Shader::GetGlobalColor("_Tint"), Color::Red());
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_interactionradius"), 0.0f);  // names are exact
    EXPECT_EQ(engine::Shader::GlobalFloats().size(), 1u);
    EXPECT_EQ(engine::Shader::GlobalVectors().size(), 2u);

    engine::Shader::ClearGlobals();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 0.0f);
    EXPECT_TRUE(engine::Shader::IsBuiltIn("Transparent"));
    EXPECT_FALSE(engine::Shader::IsBuiltIn("Standard"));
}

// --- without a window

TEST_F(RenderComponentsTest, WithoutAWindowNothingIsDrawnOrCaptured) {
    engine::LogCapture log;
    GameObject::Create("Camera").AddComponent<engine::Camera>();
    GameObject& cube = GameObject::Create("Cube");
    cube.AddComponent<MeshFilter>().primitive = "Cube";
    engine_->RunFrames(2);
    EXPECT_EQ(engine::RenderSystem::Current(), nullptr);

    EXPECT_FALSE(engine::ScreenCapture::CaptureScreenshot("shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RENDER: no window to capture"));
    EXPECT_EQ(engine::ScreenCapture::ReadPixels(), nullptr);
    EXPECT_EQ(engine::ScreenCapture::ReadPixel(0, 0), (Color32{0, 0, 0, 0}));
    engine_->RunFrame();
    EXPECT_FALSE(fs::exists(engine::DataFolders::DataPath() / "shot.png"));
}

// --- cameras: screen points and world points

struct ScreenMappingCase {
    std::string name;
    bool orthographic;
    Vector3 world;
    Vector3 screen;  // on the default 1280 x 720 screen
};

class CameraScreenMappingTest : public ::testing::TestWithParam<ScreenMappingCase> {
protected:
    engine::Engine engine{{.headless = true}};
};

TEST_P(CameraScreenMappingTest, MapsWorldPointsToScreenPixelsAndBack) {
    const ScreenMappingCase& c = GetParam();
    auto& camera = GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.fieldOfView = 90.0f;  // half the view height is the depth
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 5.0f;

    EXPECT_THAT(camera.WorldToScreenPoint(c.world), IsNear(c.screen, 1e-2f));
    EXPECT_THAT(camera.ScreenToWorldPoint(c.screen), IsNear(c.world, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraScreenMappingTest,
    ::testing::Values(ScreenMappingCase{"PerspectiveCentre", false, {0, 0, 0}, {640, 360, 10}},
                      ScreenMappingCase{"PerspectiveTopEdge", false, {0, 10, 0}, {640, 720, 10}},
                      ScreenMappingCase{"PerspectiveRight", false, {5, -5, 10}, {640 + 90, 360 - 90, 20}},
                      ScreenMappingCase{"OrthographicTopEdge", true, {0, 5, 3}, {640, 720, 13}},
                      ScreenMappingCase{"OrthographicLeft", true, {-5, -2.5f, 0}, {640 - 360, 180, 10}}),
    [](const auto& info) { return info.param.name; });

// --- images on disk

TEST_F(RenderComponentsTest, TexturesSaveAsPngAndJpegByExtension) {
    engine::Texture image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.Row(y)[x] = x < 2 ? 0xFF0000FFu : 0xFFFF0000u;  // red left, blue right

    ASSERT_TRUE(image.Save(root_ / "image.png"));
    const auto png = engine::Texture::Load(root_ / "image.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Pixels(), image.Pixels());  // lossless

    ASSERT_TRUE(image.Save(root_ / "image.JPG"));
    const auto jpeg = engine::Texture::Load(root_ / "image.JPG");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 4);
    EXPECT_EQ(jpeg->Height(), 2);

    std::string error;
    EXPECT_FALSE(image.Save(root_ / "image.bmp", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("unknown image format"));
    EXPECT_FALSE(engine::Texture().Save(root_ / "empty.png", &error));
    EXPECT_FALSE(image.Save(root_ / "missing-folder" / "image.png", &error));
}

// --- particles in motion

TEST_F(RenderComponentsTest, ParticlesLeaveTheirObjectAlongItsForwardAxisAndFallWithGravity) {
    GameObject& dust = GameObject::Create("Dust");
    dust.SetActive(false);
    auto& system = dust.AddComponent<engine::ParticleSystem>();
    system.emissionRateOverTime = 0.0f;
    system.startLifetime = 10.0f;
    system.startSpeed = 2.0f;
    system.shapeAngle = 30.0f;
    dust.GetTransform().SetPosition({1, 2, 3});
    dust.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    dust.SetActive(true);

    system.Emit(50);
    ASSERT_EQ(system.ParticleCount(), 50);
    const float cosLimit = std::cos(30.0f * engine::Mathf::Deg2Rad) - 1e-4f;
    for (const auto& particle : system.Particles()) {
        EXPECT_THAT(particle.position, IsNear(Vector3{1, 2, 3}, 1e-5f));
        EXPECT_NEAR(particle.velocity.Magnitude(), 2.0f, 1e-4f);
        EXPECT_GE(Vector3::Dot(particle.velocity.Normalized(), Vector3::Right()), cosLimit);
    }
    // Not all along the axis: the cone is filled.
    const auto spread = std::count_if(system.Particles().begin(), system.Particles().end(), [](const auto& p) {
        return Vector3::Dot(p.velocity.Normalized(), Vector3::Right()) < 0.99f;
    });
    EXPECT_GT(spread, 10);

    const Vector3 start = system.Particles()[0].velocity;
    dust.GetTransform().SetPosition({50, 50, 50});  // particles do not follow their object
    system.gravityModifier = 1.0f;
    system.simulationSpeed = 2.0f;
    system.Simulate(0.25f);  // half a second of particle time
    const auto& moved = system.Particles()[0];
    EXPECT_NEAR(moved.velocity.y, start.y - 9.81f * 0.5f, 1e-3f);
    EXPECT_THAT(moved.position, IsNear(Vector3{1, 2, 3} + moved.velocity * 0.5f, 1e-3f));
}

TEST_F(RenderComponentsTest, ParticleDirectionsRepeatForTheSameSeed) {
    const auto directions = [](std::uint32_t seed) {
        GameObject& object = GameObject::Create("Sparks");
        auto& system = object.AddComponent<engine::ParticleSystem>();
        system.randomSeed = seed;
        system.Emit(5);
        std::vector<Vector3> result;
        for (const auto& p : system.Particles()) result.push_back(p.velocity);
        return result;
    };
    EXPECT_EQ(directions(7), directions(7));
    EXPECT_NE(directions(7), directions(8));
}

}  // namespace
