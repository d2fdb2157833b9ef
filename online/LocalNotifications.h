#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "online/DeviceClock.h"
#include "online/ReminderFile.h"

namespace vexmoor {

class NotificationDisplay;

// A notification to send: its texts, its icons by name, and when it is due.
struct Notification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;  // icon name: "logo_small" is assets/ui/logo_small.png
    std::string LargeIcon;
    DeviceClock::TimePoint FireTime;
};

// What one delivery did.
struct DeliveryReport {
    int Shown = 0;      // due reminders put on the desktop
    int Dropped = 0;    // due reminders that could not be shown (no notification service)
    bool Saved = true;  // false: the file could not be written back, and they stay due
};

// The game's local notifications on the desktop. Scheduling keeps the reminders in the reminder
// file of the data folder (ReminderFile); they are shown when they come due, by the running game
// (ReminderDelivery, about once a minute) or by `vexmoor --deliver-reminders` run from a timer,
// through the desktop's notification service. Icon names map to "<assets>/ui/<name>.png" when
// that file exists (otherwise the notification goes without that icon).
//
// Every operation reads and writes the file under its lock, so that the game and a delivery run
// never overwrite each other's changes. Main thread.
class LocalNotifications {
public:
    LocalNotifications() = delete;

    // Takes every reminder that was delivered, and is still on the desktop, off it.
    static void CancelAllDisplayedNotifications();
    // Forgets every pending reminder.
    static void CancelAllScheduledNotifications();
    // Registers `channel`, replacing one of the same id.
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules `notification` on the registered channel `channelId`: its id, or 0 when it was
    // refused (no such channel, texts or icon names the file cannot hold, the file full, or the
    // file not writable), logged under "NOTIFY".
    static int SendNotification(const Notification& notification, std::string_view channelId);

    // Shows the pending reminders whose fire time has come, on the current display, and removes
    // them from the file. Without a notification service they are dropped, logged once per process.
    static DeliveryReport DeliverDue(const std::filesystem::path& assetsRoot);

    // What the file holds now.
    [[nodiscard]] static std::vector<PendingReminder> Pending();
    [[nodiscard]] static std::vector<NotificationChannel> Channels();
    // The reminder file of the current data folder.
    [[nodiscard]] static std::filesystem::path FilePath();
    // "<assetsRoot>/ui/<name>.png" when that is a regular file; empty otherwise.
    [[nodiscard]] static std::filesystem::path IconFile(const std::filesystem::path& assetsRoot, std::string_view name);

    // Where reminders are shown: `display`, or the desktop's service again with nullptr (tests).
    // The caller keeps it alive while installed.
    static void InstallDisplay(NotificationDisplay* display);
};

}  // namespace vexmoor
