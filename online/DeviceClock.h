#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vexmoor {

// A moment as the device's local calendar shows it (the process's time zone, TZ included).
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // day of the month, 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;  // 0..60 (a leap second)
};

// The device's clock, as the daily coins, the reminders and the review prompt read it: nothing in
// the game asks the system for the date or the time but through here. Tests set it to a moment of
// their own (it then stands still there until they move it or reset it).
//
// Safe to call from any thread.
class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    DeviceClock() = delete;

    // Now: the system clock, or the moment set for tests.
    [[nodiscard]] static TimePoint Now();
    // Now on the local calendar.
    [[nodiscard]] static LocalDateTime LocalNow();
    // Today's day of the month, 1..31, local.
    [[nodiscard]] static int DayOfMonth();
    // Today's day of the month as two digits, "01".."31".
    [[nodiscard]] static std::string TwoDigitDay();

    // `moment` on the local calendar.
    [[nodiscard]] static LocalDateTime ToLocal(TimePoint moment);
    // The moment the local calendar shows `local` (an hour skipped or repeated by a daylight-saving
    // change resolves as the C library's mktime does).
    [[nodiscard]] static TimePoint FromLocal(const LocalDateTime& local);
    // `day` as two digits ("05").
    [[nodiscard]] static std::string TwoDigits(int day);
    // `moment` in UTC, "2027-01-01T08:37:50Z": for records a person may read.
    [[nodiscard]] static std::string Iso8601Utc(TimePoint moment);

    // --- tests: the clock stands at the moment set until Advance, another Set or Reset.
    static void Set(TimePoint moment);
    static void SetLocal(const LocalDateTime& local) { Set(FromLocal(local)); }
    // Moves a set clock on (and a clock that was not set, from now).
    static void Advance(std::chrono::seconds by);
    // Back to the system clock.
    static void Reset();
    // The moment set, or none when the system clock is read.
    [[nodiscard]] static std::optional<TimePoint> SetMoment();
};

}  // namespace vexmoor
