#include "online/MyNotifications.h"

#include <array>
#include <chrono>

#include "engine/assets/TypeBuilder.h"
#include "online/DeviceClock.h"
#include "online/LocalNotifications.h"

namespace vexmoor {

namespace {

struct Reminder {
    int hours;
    int minutes;
    int seconds;
    const char* text;
};

constexpr std::array<Reminder, 4> REMINDERS{{
    {24, 0, 10, "Are you up for a challenge?"},
    {72, 0, 20, "Around 3-5% of players can finish this game. Did you?"},
    {168, 0, 30, "Have you rewarded yourself today?"},
    {720, 0, 40, "It's been a long time.."},
}};

const NotificationChannel& GameChannel() {
    static const NotificationChannel channel{
        .Id = MyNotifications::CHANNEL_ID,
        .Name = "Default Channel",
        .Description = "Generic notifications",
        .Importance = 3,  // default
        .CanShowBadge = false,
        .EnableLights = false,
        .EnableVibration = false,
        .CanBypassDnd = false,
    };
    return channel;
}

}  // namespace

VEX_REGISTER(MyNotifications) {}  // no designer-set fields: the reminders are the game's own

void MyNotifications::Start() {
    LocalNotifications::CancelAllDisplayedNotifications();
    LocalNotifications::CancelAllScheduledNotifications();
    for (const Reminder& reminder : REMINDERS)
        CreateAndroidNotification(reminder.hours, reminder.minutes, reminder.seconds, TITLE, reminder.text);
}

void MyNotifications::CreateAndroidNotification(int hours, int minutes, int seconds, const std::string& title,
                                                const std::string& subtitle) {
    LocalNotifications::RegisterNotificationChannel(GameChannel());
    const auto delay = std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
    const Notification notification{
        .Title = title,
        .Text = subtitle,
        .SmallIcon = "logo_small",
        .LargeIcon = "logo_large",
        .FireTime = DeviceClock::Now() + delay,
    };
    (void)LocalNotifications::SendNotification(notification, CHANNEL_ID);
}

}  // namespace vexmoor
