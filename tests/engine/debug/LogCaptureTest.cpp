// Log captures: every line logged while one is alive, in order, with queries by text and level;
// captures nest. How the log echoes while captures record is in LogTest.cpp.
#include "src/debug/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/Log.h"
#include "support/LogTestSupport.h"

namespace engine {
namespace {

using LogCaptureTest = log_test::QuietLogTest;

TEST_F(LogCaptureTest, CaptureKeepsOrderAndAnswersQueries) {
    LogCapture capture;
    Log::Info("one apple");
    Log::Warning("FRUIT", "apple apple");
    Log::Error("pear");

    const std::vector<LogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "one apple");
    EXPECT_EQ(lines[1].text, "FRUIT: apple apple");
    EXPECT_EQ(lines[2].text, "pear");

    // Count is per line: two occurrences in one line count once.
    EXPECT_EQ(capture.Count("apple"), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "apple"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "apple"), 0u);
    EXPECT_TRUE(capture.Contains("FRUIT: "));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "pear"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "pear"));
    EXPECT_FALSE(capture.Contains("Apple"));  // case-sensitive

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(capture.Contains("apple"));
    Log::Info("after clear");
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(LogCaptureTest, NestedCapturesBothReceiveWhileAlive) {
    const LogCapture outer;
    Log::Info("before inner");
    {
        const LogCapture inner;
        Log::Info("during inner");
        EXPECT_FALSE(inner.Contains("before inner"));
        EXPECT_TRUE(inner.Contains("during inner"));
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("after inner");

    const std::vector<LogLine> lines = outer.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "before inner");
    EXPECT_EQ(lines[1].text, "during inner");
    EXPECT_EQ(lines[2].text, "after inner");
}

TEST_F(LogCaptureTest, CaptureRecordsNothingFromBeforeItsLifetime) {
    Log::Info("too early");
    const LogCapture capture;
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace engine
