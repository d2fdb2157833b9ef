// A headless engine on an assets folder of the test's own, into which tests write resource files,
// shared by the render suites that need no window (components, meshes, materials, textures).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"

namespace render_test {

class ScratchAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = std::filesystem::temp_directory_path() / ("vexmoor-render-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "resources");
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .assetsRoot = root_});
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Writes `json` as the resource file of `resourcePath` (".json" is added).
    void WriteResource(const std::string& resourcePath, const std::string& json) {
        const std::filesystem::path file = root_ / "resources" / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    engine::AssetDatabase& Assets() { return engine_->Assets(); }

    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace render_test
