// The real level scene drawn in a 1280x720 window on the tests' virtual display, for the tests
// that look at its pictures; skipped where no display can be had. Pictures go to
// VEXMOOR_SCREENSHOT_DIR when it is set (to draw the documentation's again), else to a folder
// under the temporary one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/render/TextureCache.h"
#include "support/LevelPlaySupport.h"
#include "support/XvfbDisplay.h"

namespace vexmoor::testsupport {

class LevelPicturesTest : public LevelPlayTest {
protected:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    // `folder`: the pictures' folder under the temporary one when no other is asked for.
    explicit LevelPicturesTest(std::string folder) : temporaryFolder_(std::move(folder)) {}

    void SetUp() override {
        if (XvfbDisplay::Shared() == nullptr)
            GTEST_SKIP() << "no display to render on: " << XvfbDisplay::FailureReason();
        LevelPlayTest::SetUp();
        leakScope_.emplace();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true,
                                                                          .window = true,
                                                                          .windowWidth = WIDTH,
                                                                          .windowHeight = HEIGHT,
                                                                          .assetsRoot = VEXMOOR_ASSETS_DIR});
        ASSERT_NE(engine::RenderSystem::Current(), nullptr) << "a display is there, yet no window opened";
        const char* kept = std::getenv("VEXMOOR_SCREENSHOT_DIR");
        folder_ = kept != nullptr && *kept != '\0' ? std::filesystem::absolute(kept)
                                                   : std::filesystem::temp_directory_path() / temporaryFolder_;
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        if (!leakScope_) return;
        engine_.reset();
        engine::TextureCache::Clear();
        engine::Shader::ClearGlobals();
        leakScope_.reset();
        LevelPlayTest::TearDown();
    }

    // Writes the current picture to `name` in the pictures' folder.
    void Picture(const std::string& name) {
        const std::filesystem::path file = folder_ / name;
        std::filesystem::remove(file);
        ASSERT_TRUE(engine::ScreenCapture::CaptureScreenshot(file));
        engine_->RunFrame();
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    // The drawn colour a little in from the left edge of `object`'s rectangle, clear of captions.
    static engine::Color32 LeftPartOf(engine::GameObject& object) {
        const engine::Rect rect = object.GetComponent<engine::RectTransform>()->GetScreenRect();
        return engine::ScreenCapture::ReadPixel(static_cast<int>(rect.x + rect.width * 0.12f),
                                                static_cast<int>(rect.y + rect.height * 0.5f));
    }

    static void ExpectNear(engine::Color32 seen, engine::Color32 expected, int tolerance, const std::string& what) {
        const auto near = [&](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= tolerance; };
        EXPECT_TRUE(near(seen.r, expected.r) && near(seen.g, expected.g) && near(seen.b, expected.b))
            << what << ": drawn (" << int{seen.r} << ", " << int{seen.g} << ", " << int{seen.b} << "), expected ("
            << int{expected.r} << ", " << int{expected.g} << ", " << int{expected.b} << ")";
    }

    std::filesystem::path folder_;

private:
    std::string temporaryFolder_;
    std::optional<WindowSystemLeakScope> leakScope_;
};

// Share (0..1) of the pixels whose colour differs clearly (by more than 40 in a channel) between
// two pictures; pictures of different sizes differ wholly.
inline float ChangedShare(const engine::Texture& a, const engine::Texture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 1.0f;
    int changed = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        const std::uint32_t p = a.Pixels()[i];
        const std::uint32_t q = b.Pixels()[i];
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((p >> shift) & 0xFFu) - static_cast<int>((q >> shift) & 0xFFu)) > 40) {
                ++changed;
                break;
            }
        }
    }
    return static_cast<float>(changed) / static_cast<float>(a.Pixels().size());
}

}  // namespace vexmoor::testsupport
