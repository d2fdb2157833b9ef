#include "online/MyNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "support/OnlineTestSupport.h"

namespace vexmoor {
namespace {

using namespace std::chrono_literals;
using testsupport::UnixSeconds;

class MyNotificationsTest : public testsupport::OnlineTest {
protected:
    // One start of the component, as a scene holding it starts.
    void StartOnce() {
        engine::GameObject::Create("Notifications").AddComponent<MyNotifications>();
        engine_->RunFrame();
    }
};

TEST_F(MyNotificationsTest, AStartSchedulesTheFourRemindersInTableOrder) {
    DeviceClock::Set(testsupport::LocalNoon(2027, 3, 5));
    const std::int64_t start = UnixSeconds(DeviceClock::Now());
    StartOnce();

    struct Expected {
        std::int64_t delay;
        const char* text;
    };
    const Expected expected[] = {
        {24 * 3600 + 10, "Are you up for a challenge?"},
        {72 * 3600 + 20, "Around 3-5% of players can finish this game. Did you?"},
        {168 * 3600 + 30, "Have you rewarded yourself today?"},
        {720 * 3600 + 40, "It's been a long time.."},
    };
    const std::vector<PendingReminder> pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 4u);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].Title, "Vexmoor") << i;
        EXPECT_EQ(pending[i].Text, expected[i].text) << i;
        EXPECT_EQ(pending[i].FireTime - start, expected[i].delay) << i;
        EXPECT_EQ(pending[i].ChannelId, "channel_id") << i;
        EXPECT_EQ(pending[i].SmallIcon, "logo_small") << i;
        EXPECT_EQ(pending[i].LargeIcon, "logo_large") << i;
    }
    const NotificationChannel channel{.Id = "channel_id",
                                      .Name = "Default Channel",
                                      .Description = "Generic notifications",
                                      .Importance = 3,
                                      .CanShowBadge = false,
                                      .EnableLights = false,
                                      .EnableVibration = false,
                                      .CanBypassDnd = false};
    EXPECT_EQ(LocalNotifications::Channels(), std::vector<NotificationChannel>{channel});
}

TEST_F(MyNotificationsTest, TwoStartsAnHourApartLeaveFourRemindersCountedFromTheSecond) {
    DeviceClock::Set(testsupport::LocalNoon(2027, 3, 5));
    StartOnce();
    DeviceClock::Advance(3600s);
    const std::int64_t secondStart = UnixSeconds(DeviceClock::Now());
    StartOnce();

    const std::vector<PendingReminder> pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[0].FireTime, secondStart + 24 * 3600 + 10);
    EXPECT_EQ(pending[0].Text, "Are you up for a challenge?");
    EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

TEST_F(MyNotificationsTest, AStartTakesTheDeliveredRemindersOffTheDesktop) {
    DeviceClock::Set(testsupport::LocalNoon(2027, 3, 5));
    StartOnce();
    DeviceClock::Advance(25h);
    ASSERT_EQ(LocalNotifications::DeliverDue(root_).Shown, 1);

    StartOnce();
    EXPECT_EQ(display.closed, std::vector<std::uint32_t>{100});
    EXPECT_EQ(LocalNotifications::Pending().size(), 4u);
}

}  // namespace
}  // namespace vexmoor
