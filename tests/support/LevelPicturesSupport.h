// The real level scene drawn in a 1280x720 window on the tests' virtual display, for the tests
// that look at its pictures; skipped where no display can be had. Pictures go to
// VEXMOOR_SCREENSHOT_DIR when it is set (to draw the documentation's again), else to a folder
// under the temporary one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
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

    std::filesystem::path folder_;

private:
    std::string temporaryFolder_;
    std::optional<WindowSystemLeakScope> leakScope_;
};

}  // namespace vexmoor::testsupport
