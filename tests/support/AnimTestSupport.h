// A headless engine over the animation test assets (tests/data/assets/anim) with a capture of the
// log, shared by the suites of the animation assets that load from files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "src/debug/LogCapture.h"

namespace anim_test {

inline const std::string ASSETS_ROOT = VEXMOOR_TEST_DATA_DIR "/assets/anim";

class AnimAssetsTest : public ::testing::Test {
protected:
    engine::AssetDatabase& Assets() { return engine.Assets(); }
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Texts(engine::LogLevel::Error); }

    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = ASSETS_ROOT}};
};

}  // namespace anim_test
