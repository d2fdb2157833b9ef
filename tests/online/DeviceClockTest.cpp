#include "online/DeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>  // tzset

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace vexmoor {
namespace {

using namespace std::chrono_literals;

// 2027-03-05T10:00:00Z.
const DeviceClock::TimePoint MOMENT = std::chrono::sys_days{std::chrono::year{2027} / 3 / 5} + 10h;

// Runs each test in a time zone of its choosing and puts the process's own back afterwards.
class DeviceClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        DeviceClock::Reset();
    }
    static void UseZone(const char* posixZone) {
        ::setenv("TZ", posixZone, 1);
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(DeviceClockTest, ASetClockStandsStillAdvancesOnRequestAndResetsToTheSystemClock) {
    DeviceClock::Set(MOMENT);
    EXPECT_EQ(DeviceClock::Now(), MOMENT);
    EXPECT_EQ(DeviceClock::Now(), MOMENT);
    ASSERT_EQ(DeviceClock::SetMoment(), MOMENT);
    DeviceClock::Advance(3600s);
    EXPECT_EQ(DeviceClock::Now(), MOMENT + 1h);

    DeviceClock::Reset();
    EXPECT_EQ(DeviceClock::SetMoment(), std::nullopt);
    const auto before = std::chrono::system_clock::now();
    const auto now = DeviceClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::chrono::system_clock::now());
}

// The same moment is another day in another zone: the day of the month is the local one.
TEST_F(DeviceClockTest, TheDayOfTheMonthIsTheLocalOne) {
    struct Case {
        const char* zone;  // POSIX zone rules: "UTC-14" is 14 hours ahead of UTC
        int day;
        int hour;
        const char* twoDigits;
    };
    const Case cases[] = {
        {"UTC0", 5, 10, "05"},
        {"AHEAD-14", 6, 0, "06"},
        {"BEHIND+11", 4, 23, "04"},
    };
    DeviceClock::Set(MOMENT);
    for (const Case& c : cases) {
        UseZone(c.zone);
        const LocalDateTime local = DeviceClock::LocalNow();
        EXPECT_EQ(local.year, 2027) << c.zone;
        EXPECT_EQ(local.month, 3) << c.zone;
        EXPECT_EQ(local.day, c.day) << c.zone;
        EXPECT_EQ(local.hour, c.hour) << c.zone;
        EXPECT_EQ(DeviceClock::DayOfMonth(), c.day) << c.zone;
        EXPECT_EQ(DeviceClock::TwoDigitDay(), c.twoDigits) << c.zone;
    }
}

TEST_F(DeviceClockTest, LocalFieldsRoundTripInTheLocalZone) {
    UseZone("AHEAD-14");
    const LocalDateTime local{.year = 2027, .month = 4, .day = 30, .hour = 23, .minute = 59, .second = 58};
    DeviceClock::SetLocal(local);
    const LocalDateTime back = DeviceClock::LocalNow();
    EXPECT_EQ(back.year, 2027);
    EXPECT_EQ(back.month, 4);
    EXPECT_EQ(back.day, 30);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 58);
    EXPECT_EQ(DeviceClock::Iso8601Utc(DeviceClock::Now()), "2027-04-30T09:59:58Z");
}

TEST_F(DeviceClockTest, DaysAreWrittenWithTwoDigits) {
    const std::pair<int, const char*> cases[] = {{1, "01"}, {9, "09"}, {10, "10"}, {31, "31"}};
    for (const auto& [day, text] : cases) EXPECT_EQ(DeviceClock::TwoDigits(day), text) << day;
}

}  // namespace
}  // namespace vexmoor
