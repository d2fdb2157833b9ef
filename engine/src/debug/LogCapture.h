#pragma once

#include "engine/debug/Log.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One logged line as the log formatted it, without the "[Level] " prefix:
// "AUDIO: Failed to initialize playback device".
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Records every line logged while it is alive, in order (for tests and the
// headless runner). Captures nest: every live capture receives every line.
// A capture does not stop the log from printing; use Log::SetEcho for that.
//
// Lines may arrive from any thread; the queries below are safe to call while
// other threads log. Not copyable or movable: the log holds its address from
// construction to destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy of the lines recorded so far, oldest first.
    [[nodiscard]] std::vector<LogLine> Lines() const;
    // The text of every line of one level, in order.
    [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const;

    // Whether any recorded line contains `fragment` (case-sensitive).
    [[nodiscard]] bool Contains(std::string_view fragment) const;

    // Number of recorded lines that contain `fragment` at least once.
    [[nodiscard]] std::size_t Count(std::string_view fragment) const;

    // Same two queries, restricted to lines of one level.
    [[nodiscard]] bool Contains(LogLevel level, std::string_view fragment) const;
    [[nodiscard]] std::size_t Count(LogLevel level, std::string_view fragment) const;

    // Drops the lines recorded so far; recording goes on.
    void Clear();

private:
    friend class Log;

    // Called by the log with its own lock held.
    void Record(LogLevel level, std::string_view text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
