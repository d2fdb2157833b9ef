#include "online/ReminderDelivery.h"

#include <gtest/gtest.h>

#include "support/OnlineTestSupport.h"

namespace vexmoor {
namespace {

using namespace std::chrono_literals;

class ReminderDeliveryTest : public testsupport::OnlineTest {
protected:
    std::chrono::steady_clock::time_point now{};
    ReminderDelivery delivery{"/nonexistent-assets", [this] { return now; }};
};

TEST_F(ReminderDeliveryTest, ChecksAtTheFirstFrameAndThenOnceAMinute) {
    const std::pair<std::chrono::seconds, int> frames[] = {
        {0s, 1}, {1s, 1}, {59s, 1}, {60s, 2}, {119s, 2}, {120s, 3}, {400s, 4},
    };
    for (const auto& [at, checks] : frames) {
        now = std::chrono::steady_clock::time_point{} + at;
        delivery.EndFrame();
        EXPECT_EQ(delivery.Checks(), checks) << at.count() << " s";
    }
}

TEST_F(ReminderDeliveryTest, ACheckDeliversWhatIsDue) {
    DeviceClock::Set(testsupport::LocalNoon(2027, 3, 5));
    LocalNotifications::RegisterNotificationChannel({.Id = "c", .Name = "C", .Description = "D"});
    LocalNotifications::SendNotification({.Title = "Vexmoor", .Text = "now", .FireTime = DeviceClock::Now()}, "c");
    LocalNotifications::SendNotification({.Title = "Vexmoor", .Text = "in 90 s", .FireTime = DeviceClock::Now() + 90s},
                                         "c");

    delivery.EndFrame();
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].text, "now");

    DeviceClock::Advance(90s);
    now += 30s;
    delivery.EndFrame();  // not a minute since the last check
    EXPECT_EQ(display.shown.size(), 1u);
    now += 30s;
    delivery.EndFrame();
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[1].text, "in 90 s");
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

}  // namespace
}  // namespace vexmoor
