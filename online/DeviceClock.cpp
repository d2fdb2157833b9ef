#include "online/DeviceClock.h"

#include <ctime>  // localtime_r, gmtime_r, mktime: the C library knows the local time zone

#include <cstdio>
#include <mutex>

namespace vexmoor {

namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<DeviceClock::TimePoint> moment;  // none: the system clock
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

DeviceClock::TimePoint DeviceClock::Now() {
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.moment ? *state.moment : std::chrono::system_clock::now();
}

LocalDateTime DeviceClock::LocalNow() {
    return ToLocal(Now());
}

int DeviceClock::DayOfMonth() {
    return LocalNow().day;
}

std::string DeviceClock::TwoDigitDay() {
    return TwoDigits(DayOfMonth());
}

LocalDateTime DeviceClock::ToLocal(TimePoint moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm fields{};
    if (::localtime_r(&seconds, &fields) == nullptr) return {};
    return {.year = fields.tm_year + 1900,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec};
}

DeviceClock::TimePoint DeviceClock::FromLocal(const LocalDateTime& local) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;  // whatever the zone's rules say for that day
    return std::chrono::system_clock::from_time_t(::mktime(&fields));
}

std::string DeviceClock::TwoDigits(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", day);
    return text;
}

std::string DeviceClock::Iso8601Utc(TimePoint moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm fields{};
    if (::gmtime_r(&seconds, &fields) == nullptr) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

void DeviceClock::Set(TimePoint moment) {
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    state.moment = moment;
}

void DeviceClock::Advance(std::chrono::seconds by) {
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    state.moment = (state.moment ? *state.moment : std::chrono::system_clock::now()) + by;
}

void DeviceClock::Reset() {
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    state.moment.reset();
}

std::optional<DeviceClock::TimePoint> DeviceClock::SetMoment() {
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.moment;
}

}  // namespace vexmoor
