#include "online/LocalNotifications.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "online/DesktopNotificationDisplay.h"
#include "online/NotificationDisplay.h"

namespace vexmoor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TAG = "NOTIFY";

NotificationDisplay*& InstalledDisplay() {
    static NotificationDisplay* display = nullptr;
    return display;
}

NotificationDisplay& Display() {
    NotificationDisplay* installed = InstalledDisplay();
    return installed != nullptr ? *installed : DesktopNotificationDisplay::Instance();
}

std::int64_t UnixSeconds(DeviceClock::TimePoint moment) {
    return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

// Whether the data folder is there (a delivery run of a player who never played makes none).
bool DataFolderExists() {
    std::error_code error;
    return fs::is_directory(engine::DataFolders::DataPath(), error);
}

// Reads the file under its lock, lets `change` edit the record and writes it back when `change`
// returns true. Without a data folder the record is empty: an operation that only removes
// (`adds` false) has nothing to do then and makes no folder; one that adds makes it.
template <class Change>
bool Update(bool adds, Change&& change, std::string& fault) {
    if (!DataFolderExists()) {
        if (!adds) return true;
        (void)engine::DataFolders::Data();
    }
    const fs::path file = LocalNotifications::FilePath();
    const ReminderFile::Lock lock(file);
    ReminderRecord record = ReminderFile::Read(file);
    if (!change(record)) return true;
    return ReminderFile::Write(file, record, fault);
}

ReminderRecord ReadLocked() {
    if (!DataFolderExists()) return {};
    const fs::path file = LocalNotifications::FilePath();
    const ReminderFile::Lock lock(file);
    return ReminderFile::Read(file);
}

void WarnIfUnsaved(bool saved, const std::string& what, const std::string& fault) {
    if (!saved) engine::Log::Warning(TAG, what + ": " + fault);
}

}  // namespace

fs::path LocalNotifications::FilePath() {
    return engine::DataFolders::DataPath() / ReminderFile::FILE_NAME;
}

fs::path LocalNotifications::IconFile(const fs::path& assetsRoot, std::string_view name) {
    if (!ReminderFile::IsName(name)) return {};
    const fs::path icon = assetsRoot / "ui" / (std::string(name) + ".png");
    std::error_code error;
    return fs::is_regular_file(icon, error) ? icon : fs::path{};
}

void LocalNotifications::InstallDisplay(NotificationDisplay* display) {
    InstalledDisplay() = display;
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    std::vector<std::uint32_t> shown;
    std::string fault;
    const bool saved = Update(
        false,
        [&](ReminderRecord& record) {
            if (record.Shown.empty()) return false;
            shown = std::exchange(record.Shown, {});
            return true;
        },
        fault);
    WarnIfUnsaved(saved, "cannot clear the delivered reminders", fault);
    for (const std::uint32_t id : shown) Display().Close(id);
}

void LocalNotifications::CancelAllScheduledNotifications() {
    std::string fault;
    const bool saved = Update(
        false,
        [](ReminderRecord& record) {
            if (record.Pending.empty()) return false;
            record.Pending.clear();
            return true;
        },
        fault);
    WarnIfUnsaved(saved, "cannot cancel the pending reminders", fault);
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (!ReminderFile::IsName(channel.Id) || !ReminderFile::IsPlainText(channel.Name) ||
        !ReminderFile::IsPlainText(channel.Description) || channel.Importance < 0 || channel.Importance > 5) {
        engine::Log::Warning(
            TAG, "channel '" + channel.Id + "' refused: its id, name, description or importance cannot be kept");
        return;
    }
    std::string fault;
    const bool saved = Update(
        true,
        [&](ReminderRecord& record) {
            auto same = std::find_if(record.Channels.begin(), record.Channels.end(),
                                     [&](const NotificationChannel& each) { return each.Id == channel.Id; });
            if (same != record.Channels.end()) {
                if (*same == channel) return false;
                *same = channel;
                return true;
            }
            if (record.Channels.size() >= ReminderFile::MAX_CHANNELS) {
                fault = "already " + std::to_string(ReminderFile::MAX_CHANNELS) + " channels";
                return false;
            }
            record.Channels.push_back(channel);
            return true;
        },
        fault);
    if (!saved || !fault.empty()) engine::Log::Warning(TAG, "channel '" + channel.Id + "' not registered: " + fault);
}

int LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    const bool iconsOk = (notification.SmallIcon.empty() || ReminderFile::IsName(notification.SmallIcon)) &&
                         (notification.LargeIcon.empty() || ReminderFile::IsName(notification.LargeIcon));
    const std::int64_t fireTime = UnixSeconds(notification.FireTime);
    if (!ReminderFile::IsPlainText(notification.Title) || !ReminderFile::IsPlainText(notification.Text) || !iconsOk ||
        fireTime < 0) {
        engine::Log::Warning(
            TAG, "notification '" + notification.Title + "' refused: its texts, icons or time cannot be kept");
        return 0;
    }
    int id = 0;
    std::string fault;
    const bool saved = Update(
        true,
        [&](ReminderRecord& record) {
            const bool registered = std::any_of(record.Channels.begin(), record.Channels.end(),
                                                [&](const NotificationChannel& each) { return each.Id == channelId; });
            if (!registered) {
                fault = "no channel '" + std::string(channelId) + "' is registered";
                return false;
            }
            if (record.Pending.size() >= ReminderFile::MAX_PENDING) {
                fault = "already " + std::to_string(ReminderFile::MAX_PENDING) + " pending";
                return false;
            }
            id = record.NextId;
            record.NextId = record.NextId == std::numeric_limits<int>::max() ? 1 : record.NextId + 1;
            record.Pending.push_back({.Id = id,
                                      .ChannelId = std::string(channelId),
                                      .Title = notification.Title,
                                      .Text = notification.Text,
                                      .SmallIcon = notification.SmallIcon,
                                      .LargeIcon = notification.LargeIcon,
                                      .FireTime = fireTime});
            return true;
        },
        fault);
    if (!saved || !fault.empty()) {
        engine::Log::Warning(TAG, "notification '" + notification.Title + "' not scheduled: " + fault);
        return 0;
    }
    return id;
}

DeliveryReport LocalNotifications::DeliverDue(const fs::path& assetsRoot) {
    const std::int64_t now = UnixSeconds(DeviceClock::Now());
    std::vector<PendingReminder> due;
    std::vector<NotificationChannel> channels;
    std::string fault;
    DeliveryReport report;
    // Taken out of the file before they are shown: a reminder is shown once at most, even when a
    // second delivery runs meanwhile.
    report.Saved = Update(
        false,
        [&](ReminderRecord& record) {
            auto firstLater = std::stable_partition(record.Pending.begin(), record.Pending.end(),
                                                    [&](const PendingReminder& each) { return each.FireTime <= now; });
            if (firstLater == record.Pending.begin()) return false;
            due.assign(record.Pending.begin(), firstLater);
            record.Pending.erase(record.Pending.begin(), firstLater);
            channels = record.Channels;
            return true;
        },
        fault);
    if (!report.Saved) {
        engine::Log::Warning(TAG, "due reminders left pending: " + fault);
        return report;
    }
    if (due.empty()) return report;

    NotificationDisplay& display = Display();
    if (!display.Available()) {
        report.Dropped = static_cast<int>(due.size());
        engine::Log::WarningOnce(
            "notify-service", TAG,
            "no desktop notification service answers: " + std::to_string(report.Dropped) + " due reminder(s) dropped");
        return report;
    }
    std::vector<std::uint32_t> shown;
    for (const PendingReminder& reminder : due) {
        const auto channel = std::find_if(channels.begin(), channels.end(), [&](const NotificationChannel& each) {
            return each.Id == reminder.ChannelId;
        });
        const DisplayedNotification notification{
            .title = reminder.Title,
            .text = reminder.Text,
            .smallIcon = IconFile(assetsRoot, reminder.SmallIcon),
            .largeIcon = IconFile(assetsRoot, reminder.LargeIcon),
            .lowImportance = channel != channels.end() && channel->Importance < 3,
        };
        if (const std::optional<std::uint32_t> id = display.Show(notification)) {
            shown.push_back(*id);
            ++report.Shown;
        } else {
            ++report.Dropped;
        }
    }
    if (report.Dropped > 0)
        engine::Log::WarningOnce("notify-show", TAG,
                                 "the desktop notification service refused " + std::to_string(report.Dropped) +
                                     " due reminder(s); they are dropped");
    if (shown.empty()) return report;
    // Remembered so that the next start of the game can take them off the desktop.
    report.Saved = Update(
        true,
        [&](ReminderRecord& record) {
            record.Shown.insert(record.Shown.end(), shown.begin(), shown.end());
            if (record.Shown.size() > ReminderFile::MAX_SHOWN)
                record.Shown.erase(record.Shown.begin(),
                                   record.Shown.end() - static_cast<std::ptrdiff_t>(ReminderFile::MAX_SHOWN));
            return true;
        },
        fault);
    WarnIfUnsaved(report.Saved, "cannot remember the delivered reminders", fault);
    return report;
}

std::vector<PendingReminder> LocalNotifications::Pending() {
    return ReadLocked().Pending;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    return ReadLocked().Channels;
}

}  // namespace vexmoor
