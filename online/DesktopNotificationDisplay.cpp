#include "online/DesktopNotificationDisplay.h"

#include <libnotify/notify.h>

#include <mutex>

namespace vexmoor {

namespace {

constexpr const char* APPLICATION_NAME = "Vexmoor";

// libnotify keeps one connection per process; notify_init makes it and may be called again after
// a failure (a session bus that appears later).
bool Initialised() {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    return notify_is_initted() || notify_init(APPLICATION_NAME);
}

// The service asked for the server's identity: the cheapest call that fails without a daemon.
bool ServerAnswers() {
    char* name = nullptr;
    char* vendor = nullptr;
    char* version = nullptr;
    char* specVersion = nullptr;
    const bool answered = notify_get_server_info(&name, &vendor, &version, &specVersion);
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(specVersion);
    return answered;
}

}  // namespace

bool DesktopNotificationDisplay::Available() {
    return Initialised() && ServerAnswers();
}

std::optional<std::uint32_t> DesktopNotificationDisplay::Show(const DisplayedNotification& notification) {
    if (!Initialised()) return std::nullopt;
    const std::string smallIcon = notification.smallIcon.string();
    NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                                        smallIcon.empty() ? nullptr : smallIcon.c_str());
    if (!notification.largeIcon.empty())
        notify_notification_set_hint(shown, "image-path", g_variant_new_string(notification.largeIcon.c_str()));
    notify_notification_set_urgency(shown, notification.lowImportance ? NOTIFY_URGENCY_LOW : NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    const bool ok = notify_notification_show(shown, &error);
    if (error != nullptr) g_error_free(error);
    gint id = 0;
    g_object_get(shown, "id", &id, nullptr);
    g_object_unref(shown);
    if (!ok || id <= 0) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

void DesktopNotificationDisplay::Close(std::uint32_t id) {
    if (!Initialised()) return;
    // A notification of another process (a delivery run) is closed by its id alone.
    NotifyNotification* shown = notify_notification_new("", nullptr, nullptr);
    g_object_set(shown, "id", static_cast<gint>(id), nullptr);
    notify_notification_close(shown, nullptr);
    g_object_unref(shown);
}

DesktopNotificationDisplay& DesktopNotificationDisplay::Instance() {
    static DesktopNotificationDisplay display;
    return display;
}

}  // namespace vexmoor
