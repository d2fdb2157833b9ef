#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vexmoor {

// One notification as the desktop shows it: its texts, and the icon files (empty: none).
struct DisplayedNotification {
    std::string title;
    std::string text;
    std::filesystem::path smallIcon;  // the application's icon beside the title
    std::filesystem::path largeIcon;  // the picture in the notification's body
    bool lowImportance = false;       // the channel asked for less than default importance
};

// Where due reminders are shown: the desktop's notification service (DesktopNotificationDisplay),
// or a stand-in that tests install (LocalNotifications::InstallDisplay). Main thread.
class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;

    // Whether a notification service answers now (none headless, in CI, or without a desktop).
    [[nodiscard]] virtual bool Available() = 0;
    // Shows `notification` now: the service's id for it, or none when it could not be shown.
    [[nodiscard]] virtual std::optional<std::uint32_t> Show(const DisplayedNotification& notification) = 0;
    // Takes the notification of that id off the screen (if it is still there); failures are quiet.
    virtual void Close(std::uint32_t id) = 0;
};

}  // namespace vexmoor
