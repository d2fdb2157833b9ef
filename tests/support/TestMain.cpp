// Test entry point: keeps the suite away from the player's own data folders and quiet unless asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/debug/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("vexmoor-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("VEXMOOR_HOME", home.c_str(), 1);
    // Log lines are checked through LogCapture; printing them is for debugging a failure.
    engine::Log::SetEcho(std::getenv("VEXMOOR_TEST_LOG") != nullptr);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
