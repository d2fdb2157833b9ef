#include "engine/debug/Log.h"
#include "src/debug/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/LogTestSupport.h"

namespace engine {
namespace {

using LogTest = log_test::QuietLogTest;

// One log call with both expected forms: text is what a capture holds, printed adds the level in
// brackets and the newline for stderr.
struct LineCase {
    const char* name;
    // The call is stored rather than made, so that each test can run it after its own capture or
    // stderr redirection is in place.
    std::function<void()> log;
    LogLevel level;
    const char* text;
    const char* printed;
};

const std::vector<LineCase>& LineCases() {
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid for every test.
    static const std::vector<LineCase> cases = {
        {"InfoPlain", [] { Log::Info("level loaded"); }, LogLevel::Info, "level loaded", "[Info] level loaded\n"},
        {"WarningPlain", [] { Log::Warning("slow frame"); }, LogLevel::Warning, "slow frame", "[Warning] slow frame\n"},
        {"ErrorPlain", [] { Log::Error("scene missing"); }, LogLevel::Error, "scene missing",
         "[Error] scene missing\n"},
        {"InfoTagged", [] { Log::Info("RENDER", "Null backend"); }, LogLevel::Info, "RENDER: Null backend",
         "[Info] RENDER: Null backend\n"},
        {"WarningTagged", [] { Log::Warning("AUDIO", "Failed to initialize playback device"); }, LogLevel::Warning,
         "AUDIO: Failed to initialize playback device", "[Warning] AUDIO: Failed to initialize playback device\n"},
        {"ErrorTagged", [] { Log::Error("ASSETS", "Bad file"); }, LogLevel::Error, "ASSETS: Bad file",
         "[Error] ASSETS: Bad file\n"},
        {"WriteEmptySubsystem", [] { Log::Write(LogLevel::Error, "", "bare"); }, LogLevel::Error, "bare",
         "[Error] bare\n"},
    };
    return cases;
}

TEST_F(LogTest, EachCallRecordsOneLineWithItsLevelAndText) {
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the expected count at one; a capture outside the loop would
        // add up the lines of earlier cases.
        const LogCapture capture;
        c.log();
        const std::vector<LogLine> lines = capture.Lines();
        // Must be an ASSERT: with an empty vector the lines[0] below would read out of range.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, c.level);
        EXPECT_EQ(lines[0].text, c.text);
    }
}

TEST_F(LogTest, EchoPrintsOneCleanLinePerCallToStderr) {
    Log::SetEcho(true);
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        c.log();
        // Reading the text also ends the redirection. Each round needs this pair, because
        // googletest allows only one stderr capture at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    }
}

TEST_F(LogTest, EchoOffPrintsNothingButCapturesStillRecord) {
    Log::SetEcho(false);
    const LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Error("AUDIO", "gone");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(capture.Contains("AUDIO: gone"));
}

TEST_F(LogTest, CaptureDoesNotStopEcho) {
    Log::SetEcho(true);
    const LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Info("still printed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Info] still printed\n");
    EXPECT_TRUE(capture.Contains("still printed"));
}

// A minimum level and, for each of the three levels, whether a line of that level gets through.
struct LevelCase {
    LogLevel minimum;
    bool info;
    bool warning;
    bool error;
};

TEST_F(LogTest, MinimumLevelDropsLowerLinesFromEchoAndCapture) {
    const LevelCase cases[] = {
        {LogLevel::Info, true, true, true},
        {LogLevel::Warning, false, true, true},
        {LogLevel::Error, false, false, true},
    };
    Log::SetEcho(true);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string(Log::LevelName(c.minimum)));
        // Set before the capture and the redirection start, so both see all three calls under the
        // same minimum.
        Log::SetMinimumLevel(c.minimum);
        EXPECT_EQ(Log::MinimumLevel(), c.minimum);
        const LogCapture capture;
        ::testing::internal::CaptureStderr();
        Log::Info("i");
        Log::Warning("w");
        Log::Error("e");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        // With a minimum of Warning, for example, the three counts are 0, 1 and 1.
        EXPECT_EQ(capture.Count(LogLevel::Info, "i"), c.info ? 1u : 0u);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "w"), c.warning ? 1u : 0u);
        EXPECT_EQ(capture.Count(LogLevel::Error, "e"), c.error ? 1u : 0u);
        // The search includes level and newline, since a bare "i" would also be found inside
        // "[Warning]".
        EXPECT_EQ(printed.find("[Info] i\n") != std::string::npos, c.info);
        EXPECT_EQ(printed.find("[Warning] w\n") != std::string::npos, c.warning);
        EXPECT_EQ(printed.find("[Error] e\n") != std::string::npos, c.error);
    }
}

TEST_F(LogTest, WarningOnceLogsEachKeyOnlyTheFirstTime) {
    const LogCapture capture;
    // Three calls with one key give one line; the second key adds another, hence the count of 2
    // below.
    for (int i = 0; i < 3; ++i) {
        Log::WarningOnce("LogTest.once.audio", "AUDIO", "No device");
    }
    // Another key with the same text is its own failure.
    Log::WarningOnce("LogTest.once.audio2", "AUDIO", "No device");

    EXPECT_EQ(capture.Count(LogLevel::Warning, "AUDIO: No device"), 2u);
}

TEST_F(LogTest, WarningOnceKeyIsUsedUpEvenWhenFiltered) {
    const LogCapture capture;
    // The capture is alive throughout, so a missing line can only come from the log. The first
    // call is dropped by the level but still spends the key; the second would pass the level and
    // is stopped by the key.
    Log::SetMinimumLevel(LogLevel::Error);
    Log::WarningOnce("LogTest.once.filtered", "NET", "Offline");
    Log::SetMinimumLevel(LogLevel::Info);
    Log::WarningOnce("LogTest.once.filtered", "NET", "Offline");
    EXPECT_FALSE(capture.Contains("NET: Offline"));
}

TEST_F(LogTest, ForgetOnceKeysLetsAKeyLogAgain) {
    const LogCapture capture;
    Log::WarningOnce("LogTest.once.forget", "PLATFORM", "No folder");
    Log::ForgetOnceKeys();
    Log::WarningOnce("LogTest.once.forget", "PLATFORM", "No folder");
    EXPECT_EQ(capture.Count("PLATFORM: No folder"), 2u);
}

// Eight threads write 200 numbered lines each, so the capture must end up with exactly 1600. Order
// between threads is left open; within one thread the numbers must rise without gaps.
TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndInPerThreadOrder) {
    constexpr int THREADS = 8;
    constexpr int LINES_PER_THREAD = 200;
    const LogCapture capture;
    {
        // A jthread joins when destroyed, so leaving this block waits for every writer before the
        // lines are read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < LINES_PER_THREAD; ++i) {
                    // Thread 3 at step 17 records "T3: 17", which the loop at the end takes apart
                    // again.
                    std::string subsystem = "T";
                    subsystem += std::to_string(t);
                    Log::Warning(subsystem, std::to_string(i));
                }
            });
        }
        // Captures come and go on another thread meanwhile, as a test runner's
        // would while a service thread logs.
        threads.emplace_back([] {
            for (int i = 0; i < LINES_PER_THREAD; ++i) {
                const LogCapture shortLived;
                const LogCapture nested;
            }
        });
    }

    const std::vector<LogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES_PER_THREAD));
    // The number expected next from each thread, indexed by thread.
    std::vector<int> next(THREADS, 0);
    for (const LogLine& line : lines) {
        const std::size_t colon = line.text.find(": ");
        ASSERT_NE(colon, std::string::npos) << line.text;
        // For "T3: 17" the colon is at 2: one character from position 1 gives "3", and the rest
        // from position 4 gives "17".
        const int thread = std::stoi(line.text.substr(1, colon - 1));
        const int index = std::stoi(line.text.substr(colon + 2));
        // A lost, repeated or swapped line shows up here as a number other than the expected one.
        ASSERT_EQ(index, next[thread]) << line.text;
        ++next[thread];
    }
}

}  // namespace
}  // namespace engine
