#include "engine/debug/Log.h"

#include "src/debug/LogCapture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

// Compares the numeric values of the enumerators, so their declared order is the order of
// severity.
bool Passes(LogLevel level, LogLevel minimum) {
    return static_cast<int>(level) >= static_cast<int>(minimum);
}

std::string Compose(std::string_view subsystem, std::string_view message) {
    std::string text;
    text.reserve(subsystem.size() + 2 + message.size());
    if (!subsystem.empty()) {
        text.append(subsystem);
        text.append(": ");
    }
    text.append(message);
    return text;
}
}  // namespace

// Everything the log owns, behind one lock. Held while printing too, so that
// lines from different threads never interleave on stderr.
struct Log::State {
    std::mutex mutex;
    LogLevel minimumLevel = LogLevel::Info;
    bool echo = true;
    // Not owned: a capture attaches itself when built and must detach before it dies, or Emit
    // would call through a dangling pointer.
    std::vector<LogCapture*> captures;  // registration order
    // Keys WarningOnce has already seen; they stay until ForgetOnceKeys.
    std::set<std::string, std::less<>> onceKeys;
};

Log::State& Log::TheState() {
    // Function-local so that static initialisers of other files may log.
    static State state;
    return state;
}

// The caller must hold state.mutex: both the echo and the walk over captures rely on it. Captures
// run under that lock, so a Record that logged would try to take it a second time.
void Log::Emit(State& state, LogLevel level, std::string_view text) {
    if (state.echo) {
        std::string line;
        // The brackets, space and newline take 4 characters and the longest level name 7, so 12 is
        // enough to avoid a second allocation.
        line.reserve(text.size() + 12);
        line.push_back('[');
        line.append(LevelName(level));
        line.append("] ");
        line.append(text);
        line.push_back('\n');
        // One write per line: stderr is unbuffered, so a line written piecewise
        // could be split by another process sharing the terminal.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // Outside the echo test, so that captures still receive lines when stderr is switched off.
    for (LogCapture* capture : state.captures) {
        capture->Record(level, text);
    }
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, {}, message);
}

void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, {}, message);
}

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, {}, message);
}

void Log::Info(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Info, subsystem, message);
}

void Log::Warning(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Warning, subsystem, message);
}

void Log::Error(std::string_view subsystem, std::string_view message) {
    Write(LogLevel::Error, subsystem, message);
}

void Log::Write(LogLevel level, std::string_view subsystem, std::string_view message) {
    State& state = TheState();
    // Composed before locking, which keeps the allocation out of the time other threads wait.
    const std::string text = Compose(subsystem, message);
    const std::lock_guard lock(state.mutex);
    if (Passes(level, state.minimumLevel)) {
        Emit(state, level, text);
    }
}

void Log::WarningOnce(std::string_view key, std::string_view subsystem, std::string_view message) {
    State& state = TheState();
    const std::string text = Compose(subsystem, message);
    const std::lock_guard lock(state.mutex);
    // Checked and marked under one lock: two threads failing at once still
    // produce a single line.
    const bool first = state.onceKeys.emplace(key).second;
    // The key is already marked here, so a warning hidden by the minimum level uses it up as well.
    if (first && Passes(LogLevel::Warning, state.minimumLevel)) {
        Emit(state, LogLevel::Warning, text);
    }
}

void Log::ForgetOnceKeys() {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.onceKeys.clear();
}

void Log::SetMinimumLevel(LogLevel level) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.minimumLevel = level;
}

LogLevel Log::MinimumLevel() {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    return state.minimumLevel;
}

void Log::SetEcho(bool enabled) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.echo = enabled;
}

bool Log::Echo() {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    return state.echo;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Unknown";
}

void Log::Attach(LogCapture* capture) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

// Waits for the lock, so once it returns no Emit is still calling this capture.
void Log::Detach(LogCapture* capture) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace engine
