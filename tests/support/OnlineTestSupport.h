// Shared set-up of the daily-coins, reminder and review tests: the progress fixture (a headless
// engine on the game's assets, a data folder of the test's own, progress state as in a new
// process), the device clock back on the system clock after each test, no log echo, and a stand-in
// for the desktop's notification service.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/prefs/Prefs.h"
#include "online/DeviceClock.h"
#include "online/LocalNotifications.h"
#include "online/NotificationDisplay.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor::testsupport {

// Writes down what it is asked to show and close; Available() says what the test set.
class RecordingDisplay final : public NotificationDisplay {
public:
    bool available = true;
    std::vector<DisplayedNotification> shown;
    std::vector<std::uint32_t> closed;
    std::uint32_t nextId = 100;

    bool Available() override { return available; }
    std::optional<std::uint32_t> Show(const DisplayedNotification& notification) override {
        if (!available) return std::nullopt;
        shown.push_back(notification);
        return nextId++;
    }
    void Close(std::uint32_t id) override { closed.push_back(id); }
};

// 12:00 local time on `day` `month` `year`.
inline DeviceClock::TimePoint LocalNoon(int year, int month, int day) {
    return DeviceClock::FromLocal({.year = year, .month = month, .day = day, .hour = 12});
}

inline std::int64_t UnixSeconds(DeviceClock::TimePoint moment) {
    return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

class OnlineTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        echo_ = engine::Log::Echo();
        engine::Log::SetEcho(false);
        engine::Log::ForgetOnceKeys();  // "logged once" is per process: each test starts over
        engine::Prefs::Reload();
        LocalNotifications::InstallDisplay(&display);
    }
    void TearDown() override {
        LocalNotifications::InstallDisplay(nullptr);
        DeviceClock::Reset();
        engine::Log::SetEcho(echo_);
        ProgressTest::TearDown();
    }

    RecordingDisplay display;

private:
    bool echo_ = false;
};

}  // namespace vexmoor::testsupport
