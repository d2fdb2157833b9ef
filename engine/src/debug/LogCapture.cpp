#include "src/debug/LogCapture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() {
    Log::Attach(this);
}

LogCapture::~LogCapture() {
    Log::Detach(this);
}

std::vector<LogLine> LogCapture::Lines() const {
    const std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller can walk it while new lines arrive.
    return lines_;
}

// Matches the level exactly: asking for Warning leaves errors out.
std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const LogLine& line : lines_)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
std::size_t LogCapture::Count(std::string_view fragment) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return Count(level, fragment) > 0;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    const std::lock_guard lock(mutex_);
    // The view points into a string local to the logging call, so the text is copied.
    lines_.push_back(LogLine{level, std::string(text)});
}

}  // namespace engine
