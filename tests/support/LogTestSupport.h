// Keeps the log's global settings as the test found them and stops printing, so that the expected
// warnings do not clutter the test output; shared by the suites of the log and its captures.
#pragma once

#include <gtest/gtest.h>

#include "engine/debug/Log.h"

namespace log_test {

class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedLevel_ = engine::Log::MinimumLevel();
        savedEcho_ = engine::Log::Echo();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::SetEcho(false);
        engine::Log::ForgetOnceKeys();  // keys are per process; a repeated run starts over
    }
    void TearDown() override {
        engine::Log::SetMinimumLevel(savedLevel_);
        engine::Log::SetEcho(savedEcho_);
    }

private:
    engine::LogLevel savedLevel_ = engine::LogLevel::Info;
    bool savedEcho_ = true;
};

}  // namespace log_test
