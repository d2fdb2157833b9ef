// The renderer in a real window on a virtual display of the test's own, with helpers that build
// scenes (materials, shapes, cameras, a sun, pixel canvases) and read back what was drawn, shared
// by the render suites that need a window. A test is skipped when no display can be started.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/render/TextureCache.h"
#include "support/XvfbDisplay.h"

namespace render_test {

namespace fs = std::filesystem;
using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::ScreenCapture;
using engine::Vector3;

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
const Color BACKGROUND{0.2f, 0.4f, 0.8f, 1.0f};
const Color32 BACKGROUND_PIXEL{51, 102, 204, 255};

MATCHER_P2(IsNearPixel, expected, tolerance, "") {
    const Color32 e = expected;
    return std::abs(int{arg.r} - int{e.r}) <= tolerance && std::abs(int{arg.g} - int{e.g}) <= tolerance &&
           std::abs(int{arg.b} - int{e.b}) <= tolerance;
}

// Two small pictures in the test's assets folder: a 2 x 2 checker (red top-left and bottom-right,
// blue elsewhere) and a red-left, blue-right pair of halves.
inline void WriteTextures(const fs::path& folder) {
    constexpr std::uint32_t RED = 0xFF0000FFu;
    constexpr std::uint32_t BLUE = 0xFFFF0000u;
    fs::create_directories(folder);
    engine::Texture checker(2, 2);
    checker.Row(0)[0] = RED;
    checker.Row(0)[1] = BLUE;
    checker.Row(1)[0] = BLUE;
    checker.Row(1)[1] = RED;
    ASSERT_TRUE(checker.Save(folder / "checker.png"));
    engine::Texture halves(2, 1);
    halves.Row(0)[0] = RED;
    halves.Row(0)[1] = BLUE;
    ASSERT_TRUE(halves.Save(folder / "halves.png"));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (vexmoor::testsupport::XvfbDisplay::Shared() == nullptr)
            GTEST_SKIP() << "no display to render on: " << vexmoor::testsupport::XvfbDisplay::FailureReason();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = fs::temp_directory_path() / ("vexmoor-gl-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "resources" / "Settings");
        WriteTextures(root_ / "textures");
        engine::DataFolders::SetRoot(root_ / "home");
        leakScope_.emplace();
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{
            .headless = true, .window = true, .windowWidth = WIDTH, .windowHeight = HEIGHT, .assetsRoot = root_});
        renderer_ = engine::RenderSystem::Current();
        ASSERT_NE(renderer_, nullptr) << "a display is there, yet no window opened";
        ASSERT_EQ(engine::Screen::Width(), WIDTH);
        ASSERT_EQ(engine::Screen::Height(), HEIGHT);
        // Sharp texels, so that a sample inside one shows its colour alone.
        for (const char* file : {"textures/checker.png", "textures/halves.png"})
            if (auto texture = engine::TextureCache::Get(file)) texture->smooth = false;
    }
    void TearDown() override {
        engine_.reset();
        engine::TextureCache::Clear();
        engine::Shader::ClearGlobals();
        leakScope_.reset();
        engine::DataFolders::ResetRoot();
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    Material& MakeMaterial(const std::string& name, Color color, std::string shader = "Lit", std::string texture = "") {
        auto material = std::make_unique<Material>();
        material->color = color;
        material->shader = std::move(shader);
        material->mainTexture = std::move(texture);
        Material& result = *material;
        engine_->Assets().Add("Materials/" + name, std::move(material));
        return result;
    }

    GameObject& AddShape(const std::string& primitive, Vector3 position, Material* material) {
        GameObject& object = GameObject::Create(primitive);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::MeshFilter>().primitive = primitive;
        object.AddComponent<engine::MeshRenderer>().materials = {material};
        return object;
    }

    // A camera at `position` looking at `target`; orthographic when `orthographicSize` > 0.
    Camera& AddCamera(Vector3 position, Vector3 target, float orthographicSize = 0.0f) {
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        Camera& camera = object.AddComponent<Camera>();
        camera.backgroundColor = BACKGROUND;
        camera.orthographic = orthographicSize > 0.0f;
        camera.orthographicSize = orthographicSize;
        return camera;
    }

    engine::Light& AddSun(Vector3 direction, bool shadows = true) {
        GameObject& object = GameObject::Create("Sun");
        object.GetTransform().LookAt(direction);
        engine::Light& light = object.AddComponent<engine::Light>();
        light.shadows = shadows;
        return light;
    }

    // The pixel the camera shows `world` at.
    // A canvas whose units are the window's pixels.
    static GameObject& AddPixelCanvas() {
        GameObject& object = GameObject::Create("Canvas");
        object.AddComponent<engine::Canvas>().referenceResolution = {static_cast<float>(WIDTH),
                                                                     static_cast<float>(HEIGHT)};
        return object;
    }

    // `element` on `canvas`, its lower left corner at (x, y), w by h pixels.
    static void Place(GameObject& canvas, GameObject& element, float x, float y, float w, float h) {
        element.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto& rect = element.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
    }

    static Color32 PixelAt(const Camera& camera, Vector3 world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return ScreenCapture::ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // A unit square on the xy plane at the origin, facing a camera at -z, as a mesh of its own.
    static Mesh& AddSquareMesh(GameObject& object, Material& material) {
        auto mesh = std::make_unique<Mesh>("Square");
        mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateNormals();
        Mesh& result = object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
        object.AddComponent<engine::MeshRenderer>().materials = {&material};
        return result;
    }

    fs::path root_;
    std::optional<vexmoor::testsupport::WindowSystemLeakScope> leakScope_;
    std::unique_ptr<engine::Engine> engine_;
    engine::RenderSystem* renderer_ = nullptr;
};

}  // namespace render_test
