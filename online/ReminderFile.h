#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor {

// A notification channel as registered with the local-notification service.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 3;  // none 0, low 2, default 3, high 4
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    bool CanBypassDnd = false;
    bool operator==(const NotificationChannel&) const = default;
};

// A reminder waiting for its fire time.
struct PendingReminder {
    int Id = 0;  // > 0, given by the service
    std::string ChannelId;
    std::string Title;
    std::string Text;
    std::string SmallIcon;      // an icon name ("logo_small"), or empty
    std::string LargeIcon;      // an icon name ("logo_large"), or empty
    std::int64_t FireTime = 0;  // seconds since 1970-01-01 UTC
    bool operator==(const PendingReminder&) const = default;
};

// What the reminder file holds.
struct ReminderRecord {
    std::vector<NotificationChannel> Channels;
    std::vector<PendingReminder> Pending;  // in the order sent
    std::vector<std::uint32_t> Shown;      // the desktop's ids of delivered reminders, oldest first
    int NextId = 1;                        // the id of the next reminder sent
    bool operator==(const ReminderRecord&) const = default;
};

// The file of pending reminders, "reminders.json" in the data folder, shared by the game and the
// delivery run (`vexmoor --deliver-reminders`, from a timer). Written whole and atomically (a
// temporary file in the same folder, flushed, renamed over the old one); read back bounded and
// checked, since anything may have been put in its place: a file that is not a regular file, larger
// than MAX_FILE_BYTES, not ours, damaged, or outside the limits below reads as an empty record,
// logged once per process under "NOTIFY". Layout:
//
//   { "format": "vexmoor-reminders", "version": 1, "nextId": 5,
//     "channels": [ { "id": "channel_id", "name": "Default Channel", "description": "...",
//                     "importance": 3, "badge": false, "lights": false, "vibration": false,
//                     "bypassDnd": false } ],
//     "pending": [ { "id": 1, "channel": "channel_id", "title": "Vexmoor", "text": "...",
//                    "smallIcon": "logo_small", "largeIcon": "logo_large", "fireTime": 1798877880 } ],
//     "shown": [ 12, 13 ] }
class ReminderFile {
public:
    static constexpr std::string_view FILE_NAME = "reminders.json";
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_CHANNELS = 8;
    static constexpr std::size_t MAX_PENDING = 64;
    static constexpr std::size_t MAX_SHOWN = 64;
    static constexpr std::size_t MAX_TEXT_BYTES = 512;  // a title, a text, a channel's name or description
    static constexpr std::size_t MAX_NAME_BYTES = 64;   // a channel id, an icon name

    ReminderFile() = delete;

    // The record in `file`; empty when there is none, and when it cannot be used (logged once).
    [[nodiscard]] static ReminderRecord Read(const std::filesystem::path& file);
    // Replaces `file` with `record` atomically; false, with `fault` said, when it could not be
    // written (the old file is then as it was).
    static bool Write(const std::filesystem::path& file, const ReminderRecord& record, std::string& fault);

    // The record in `bytes`, or none with `fault` saying what is wrong.
    [[nodiscard]] static std::optional<ReminderRecord> Decode(std::string_view bytes, std::string& fault);
    [[nodiscard]] static std::string Encode(const ReminderRecord& record);

    // Whether `text` may be a title or text: at most MAX_TEXT_BYTES, no control characters and
    // none of < > & (the desktop may read a notification's text as markup).
    [[nodiscard]] static bool IsPlainText(std::string_view text);
    // Whether `name` may be a channel id or an icon name: 1 to MAX_NAME_BYTES of a-z, A-Z, 0-9, _.
    [[nodiscard]] static bool IsName(std::string_view name);

    // Holds the file's lock ("reminders.json.lock" beside it) while it lives, so that the game and a
    // delivery run never read and write the file at the same time. Waits for the other.
    class Lock {
    public:
        explicit Lock(const std::filesystem::path& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_ = -1;  // -1: the lock file could not be opened, and nothing is locked
    };
};

}  // namespace vexmoor
