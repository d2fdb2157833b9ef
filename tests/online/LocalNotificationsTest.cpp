#include "online/LocalNotifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "online/DesktopNotificationDisplay.h"
#include "src/debug/LogCapture.h"
#include "support/OnlineTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::UnixSeconds;

const NotificationChannel CHANNEL{
    .Id = "reminders", .Name = "Reminders", .Description = "Now and then", .Importance = 3};

class LocalNotificationsTest : public testsupport::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        DeviceClock::Set(testsupport::LocalNoon(2027, 3, 5));
        // An assets folder with the small logo only.
        testsupport::WriteBytes(Icons() / "ui" / "logo_small.png", "picture");
    }

    fs::path Icons() const { return root_ / "icons"; }

    static Notification In(std::chrono::seconds delay, std::string text) {
        return {.Title = "Vexmoor",
                .Text = std::move(text),
                .SmallIcon = "logo_small",
                .LargeIcon = "logo_large",
                .FireTime = DeviceClock::Now() + delay};
    }
};

TEST_F(LocalNotificationsTest, ASentNotificationIsPendingInTheFileOnItsChannel) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    const int first = LocalNotifications::SendNotification(In(3600s, "Soon"), "reminders");
    const int second = LocalNotifications::SendNotification(In(60s, "Sooner"), "reminders");

    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    const std::vector<PendingReminder> pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], (PendingReminder{.Id = first,
                                           .ChannelId = "reminders",
                                           .Title = "Vexmoor",
                                           .Text = "Soon",
                                           .SmallIcon = "logo_small",
                                           .LargeIcon = "logo_large",
                                           .FireTime = UnixSeconds(DeviceClock::Now()) + 3600}));
    EXPECT_EQ(pending[1].Text, "Sooner");
    EXPECT_EQ(LocalNotifications::Channels(), std::vector<NotificationChannel>{CHANNEL});
    EXPECT_EQ(LocalNotifications::FilePath(), DataFolder() / "reminders.json");
    EXPECT_TRUE(fs::is_regular_file(DataFolder() / "reminders.json"));
}

TEST_F(LocalNotificationsTest, RegisteringAChannelAgainKeepsOneWithTheNewProperties) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    NotificationChannel louder = CHANNEL;
    louder.Importance = 4;
    LocalNotifications::RegisterNotificationChannel(louder);
    LocalNotifications::RegisterNotificationChannel(louder);
    EXPECT_EQ(LocalNotifications::Channels(), std::vector<NotificationChannel>{louder});
}

TEST_F(LocalNotificationsTest, WhatTheFileCannotHoldIsRefusedAndLogged) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    struct Case {
        const char* what;
        Notification notification;
        const char* channel;
    };
    Notification markup = In(60s, "<i>hi</i>");
    Notification pathIcon = In(60s, "hi");
    pathIcon.LargeIcon = "../secret";
    const Case cases[] = {
        {"an unregistered channel", In(60s, "hi"), "elsewhere"},
        {"markup in the text", markup, "reminders"},
        {"a path for an icon", pathIcon, "reminders"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(LocalNotifications::SendNotification(c.notification, c.channel), 0) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NOTIFY: "), 1u) << c.what;
    }
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(LocalNotificationsTest, CancellingTheScheduledOnesKeepsTheChannels) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(60s, "a"), "reminders");
    LocalNotifications::CancelAllScheduledNotifications();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

TEST_F(LocalNotificationsTest, DeliveryShowsTheDueOnesWithTheirIconFilesAndKeepsTheRest) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(60s, "first"), "reminders");
    LocalNotifications::SendNotification(In(7200s, "later"), "reminders");
    LocalNotifications::SendNotification(In(120s, "second"), "reminders");

    EXPECT_EQ(LocalNotifications::DeliverDue(Icons()).Shown, 0) << "nothing is due yet";
    DeviceClock::Advance(120s);
    const DeliveryReport report = LocalNotifications::DeliverDue(Icons());

    EXPECT_EQ(report.Shown, 2);
    EXPECT_EQ(report.Dropped, 0);
    EXPECT_TRUE(report.Saved);
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0].title, "Vexmoor");
    EXPECT_EQ(display.shown[0].text, "first");
    EXPECT_EQ(display.shown[0].smallIcon, Icons() / "ui" / "logo_small.png");
    EXPECT_EQ(display.shown[0].largeIcon, fs::path{}) << "no such picture: the notification goes without it";
    EXPECT_FALSE(display.shown[0].lowImportance);
    EXPECT_EQ(display.shown[1].text, "second");
    const std::vector<PendingReminder> left = LocalNotifications::Pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Text, "later");

    // Delivered once only.
    EXPECT_EQ(LocalNotifications::DeliverDue(Icons()).Shown, 0);
    EXPECT_EQ(display.shown.size(), 2u);
}

TEST_F(LocalNotificationsTest, CancellingTheDisplayedOnesClosesWhatWasDelivered) {
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(0s, "a"), "reminders");
    LocalNotifications::SendNotification(In(0s, "b"), "reminders");
    ASSERT_EQ(LocalNotifications::DeliverDue(Icons()).Shown, 2);

    LocalNotifications::CancelAllDisplayedNotifications();
    EXPECT_EQ(display.closed, (std::vector<std::uint32_t>{100, 101}));
    LocalNotifications::CancelAllDisplayedNotifications();
    EXPECT_EQ(display.closed.size(), 2u) << "closed once";
}

TEST_F(LocalNotificationsTest, WithoutANotificationServiceTheDueOnesAreDroppedLoggedOnce) {
    display.available = false;
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(0s, "a"), "reminders");
    LocalNotifications::SendNotification(In(0s, "b"), "reminders");
    LocalNotifications::SendNotification(In(3600s, "later"), "reminders");
    engine::LogCapture log;

    const DeliveryReport first = LocalNotifications::DeliverDue(Icons());
    DeviceClock::Advance(3600s);
    const DeliveryReport second = LocalNotifications::DeliverDue(Icons());

    EXPECT_EQ(first.Dropped, 2);
    EXPECT_EQ(second.Dropped, 1);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    ASSERT_EQ(log.Count("NOTIFY: "), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NOTIFY: no desktop notification service answers: 2 due"));
}

// The desktop's own service, on a session bus that is not there (as headless and in CI).
TEST_F(LocalNotificationsTest, TheDesktopServiceWithoutABusDropsTheDueOnes) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(), 1);
    LocalNotifications::InstallDisplay(nullptr);
    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(0s, "a"), "reminders");
    engine::LogCapture log;

    EXPECT_FALSE(DesktopNotificationDisplay::Instance().Available());
    const DeliveryReport report = LocalNotifications::DeliverDue(Icons());

    if (previous)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(report.Shown, 0);
    EXPECT_EQ(report.Dropped, 1);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NOTIFY: no desktop notification service answers"), 1u);
}

TEST_F(LocalNotificationsTest, ADamagedFileDeliversNothingAndIsReplacedByTheNextChange) {
    testsupport::WriteBytes(DataFolder() / "reminders.json", "{\"format\": \"vexmoor-reminders\", \"pending\": [{");
    engine::LogCapture log;

    EXPECT_EQ(LocalNotifications::DeliverDue(Icons()).Shown, 0);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NOTIFY: "), 1u);

    LocalNotifications::RegisterNotificationChannel(CHANNEL);
    LocalNotifications::SendNotification(In(60s, "fresh"), "reminders");
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].Text, "fresh");
}

TEST_F(LocalNotificationsTest, ReadingAndDeliveringWithoutADataFolderMakeNone) {
    ASSERT_FALSE(fs::exists(DataFolder()));
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(LocalNotifications::DeliverDue(Icons()).Saved);
    LocalNotifications::CancelAllDisplayedNotifications();
    LocalNotifications::CancelAllScheduledNotifications();
    EXPECT_FALSE(fs::exists(DataFolder()));
}

}  // namespace
}  // namespace vexmoor
