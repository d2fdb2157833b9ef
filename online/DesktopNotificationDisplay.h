#pragma once

#include "online/NotificationDisplay.h"

namespace vexmoor {

// The desktop's notification service over the session bus (libnotify). Without a session bus or
// without a notification daemon on it, Available() is false and Show() shows nothing. The
// connection is made on first use and kept for the process.
class DesktopNotificationDisplay final : public NotificationDisplay {
public:
    [[nodiscard]] bool Available() override;
    [[nodiscard]] std::optional<std::uint32_t> Show(const DisplayedNotification& notification) override;
    void Close(std::uint32_t id) override;

    // The process's instance.
    [[nodiscard]] static DesktopNotificationDisplay& Instance();
};

}  // namespace vexmoor
