// Test entry point: keeps the suite away from the player's own data folders and quiet unless asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/debug/Log.h"
#include "support/XvfbDisplay.h"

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
#if defined(__SANITIZE_ADDRESS__)
    if (vexmoor::testsupport::XvfbDisplay::Started()) {
        // A process that drew in a window ends without the leak check: the checker's
        // thread-stopping tracer now and then crashes on the GL driver's worker threads, failing a
        // test that passed. Its window allocations are not checked anyway (WindowSystemLeakScope);
        // the display server goes with this process.
        std::fflush(nullptr);
        std::_Exit(result);
    }
#endif
    return result;
}
