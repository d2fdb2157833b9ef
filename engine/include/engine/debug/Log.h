#pragma once

#include <string_view>

namespace engine {

class LogCapture;

enum class LogLevel { Info, Warning, Error };

// The one log of the process. Every line is printed to stderr (stdout stays
// free for whatever a headless run reports) as "[Level] text", one line per
// call, e.g. "[Warning] AUDIO: Failed to initialize playback device", and is
// handed to every live LogCapture.
//
// Thread-safe: any thread may log (service callbacks arrive on their own
// threads); lines are never interleaved and reach every capture in the order
// they were logged.
class Log {
public:
    Log() = delete;

    // Plain line: "text".
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Tagged line: "SUBSYSTEM: message". An empty subsystem prints the message
    // alone.
    static void Info(std::string_view subsystem, std::string_view message);
    static void Warning(std::string_view subsystem, std::string_view message);
    static void Error(std::string_view subsystem, std::string_view message);

    // Same as the named functions, for callers that carry the level around.
    static void Write(LogLevel level, std::string_view subsystem, std::string_view message);

    // Logs a tagged warning only the first time `key` is seen in this process
    // (a platform failure is reported once, not every frame). The key is used
    // up by the first call even if the line is below the minimum level.
    static void WarningOnce(std::string_view key, std::string_view subsystem, std::string_view message);

    // Forgets every key used by WarningOnce, so the next call with any key logs
    // again (a subsystem that restarts, or a test that needs a clean slate).
    static void ForgetOnceKeys();

    // Lines below `level` are dropped: neither printed nor captured.
    // Default Info (everything).
    static void SetMinimumLevel(LogLevel level);
    [[nodiscard]] static LogLevel MinimumLevel();

    // Turns printing to stderr on or off; captures receive lines either way.
    // Default on.
    static void SetEcho(bool enabled);
    [[nodiscard]] static bool Echo();

    // "Info", "Warning" or "Error".
    [[nodiscard]] static std::string_view LevelName(LogLevel level);

private:
    friend class LogCapture;

    struct State;  // settings, captures and once-keys behind one lock
    static State& TheState();

    // Prints and delivers one line; the caller holds the state's lock.
    static void Emit(State& state, LogLevel level, std::string_view text);

    // A capture registers for its whole lifetime; lines logged in between reach
    // it in order.
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

}  // namespace engine
