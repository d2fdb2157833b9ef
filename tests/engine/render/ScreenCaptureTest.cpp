// Screen captures: the next drawn frame written to an image file in the data folder (or at an
// absolute path), pixels read back, and what happens without a window to capture.
#include "engine/render/ScreenCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/RenderWindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;
using engine::LogLevel;
using engine::MeshFilter;

// --- without a window

using ScreenCaptureHeadlessTest = render_test::ScratchAssetsTest;

TEST_F(ScreenCaptureHeadlessTest, WithoutAWindowNothingIsDrawnOrCaptured) {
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

// --- in a window

using ScreenCaptureWindowTest = render_test::WindowTest;

struct CaptureCase {
    std::string file;
    int tolerance;  // JPEG is lossy
};

class ScreenCaptureTest : public render_test::WindowTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(ScreenCaptureTest, WritesTheNextFrameToAnImageFileInTheDataFolder) {
    const CaptureCase& c = GetParam();
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& square = GameObject::Create("Square");
    AddSquareMesh(square, MakeMaterial("Green", Color::Green(), "Unlit"));
    engine_->RunFrame();

    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(c.file));
    const fs::path written = engine::DataFolders::DataPath() / c.file;
    EXPECT_FALSE(fs::exists(written));                // not before the frame is drawn
    square.GetTransform().SetPosition({0.8f, 0, 0});  // the capture shows the frame after the request
    engine_->RunFrame();
    ASSERT_TRUE(fs::exists(written));

    std::string error;
    const std::shared_ptr<engine::Texture> image = engine::Texture::Load(written, &error);
    ASSERT_NE(image, nullptr) << error;
    ASSERT_EQ(image->Width(), WIDTH);
    ASSERT_EQ(image->Height(), HEIGHT);
    const auto pixel = [&image](Vector3 screen) {
        const std::uint32_t p = image->Row(HEIGHT - 1 - static_cast<int>(screen.y))[static_cast<int>(screen.x)];
        return Color32{static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
                       static_cast<std::uint8_t>((p >> 16) & 0xFF), 255};
    };
    EXPECT_THAT(pixel(camera.WorldToScreenPoint({0.8f, 0, 0})), IsNearPixel(Color32{0, 255, 0, 255}, c.tolerance));
    EXPECT_THAT(pixel(camera.WorldToScreenPoint({-0.8f, 0, 0})), IsNearPixel(BACKGROUND_PIXEL, c.tolerance));
    EXPECT_THAT(pixel({5, HEIGHT - 5, 0}), IsNearPixel(BACKGROUND_PIXEL, c.tolerance));
    if (c.tolerance == 0) {
        EXPECT_EQ(image->Pixels(), ScreenCapture::ReadPixels()->Pixels());
    }

    fs::remove(written);
    engine_->RunFrame();
    EXPECT_FALSE(fs::exists(written));  // one request, one file
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenCaptureTest,
                         ::testing::Values(CaptureCase{"shot.png", 0}, CaptureCase{"Veskar.jpg", 12},
                                           CaptureCase{"albums/level 3.JPEG", 12}),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Png") : "Jpeg" + std::to_string(info.index);
                         });

TEST_F(ScreenCaptureWindowTest, CapturesRefuseUnknownFormatsAndKeepARequestMadeBeforeTheLastFrame) {
    engine::LogCapture log;
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.tga"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "use .png, .jpg or .jpeg"));
    engine_->RunFrame();
    EXPECT_FALSE(fs::exists(engine::DataFolders::DataPath() / "shot.tga"));

    // A request the engine does not live to draw is written from the last frame when it goes.
    const fs::path absolute = root_ / "last.png";
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(absolute));
    engine_.reset();
    EXPECT_TRUE(fs::exists(absolute));
}

}  // namespace
