#include "online/ReminderFile.h"

#include <fcntl.h>     // open and its flags
#include <sys/file.h>  // flock
#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, write, fsync, close, unlink, getpid

#include <cerrno>
#include <cstdio>  // std::rename
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"
#include "progress/BoundedFile.h"
#include "progress/FileDescriptor.h"

namespace vexmoor {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view FORMAT = "vexmoor-reminders";
constexpr int VERSION = 1;
// Fire times from 1970 to the year 5000 or so: anything else is no time a reminder was sent for.
constexpr std::int64_t MAX_FIRE_TIME = std::int64_t{1} << 36;

// A regular file of at most MAX_FILE_BYTES, not reached through a link, opened without blocking
// (a FIFO in its place would hang the game). None when there is no file; `fault` said otherwise.
std::optional<std::string> ReadBounded(const fs::path& file, std::string& fault) {
    return BoundedFile::Read(file, ReminderFile::MAX_FILE_BYTES, fault);
}

// The checked readers of one entry: each says what is wrong, naming the JSON path.
struct Checker {
    std::string& fault;

    bool Fail(const std::string& path, const std::string& what) {
        fault = path + ": " + what;
        return false;
    }
    bool Text(const Json& object, const char* key, const std::string& path, std::string& out, bool name) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return Fail(path + "." + key, "missing, or not a string");
        out = it->get<std::string>();
        if (name ? !ReminderFile::IsName(out) : !ReminderFile::IsPlainText(out))
            return Fail(path + "." + key, name ? "not a name" : "not plain text within the limit");
        return true;
    }
    bool Icon(const Json& object, const char* key, const std::string& path, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return Fail(path + "." + key, "missing, or not a string");
        out = it->get<std::string>();
        if (!out.empty() && !ReminderFile::IsName(out)) return Fail(path + "." + key, "not an icon name");
        return true;
    }
    bool Flag(const Json& object, const char* key, const std::string& path, bool& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_boolean()) return Fail(path + "." + key, "missing, or not true or false");
        out = it->get<bool>();
        return true;
    }
    bool Integer(const Json& object, const char* key, const std::string& path, std::int64_t low, std::int64_t high,
                 std::int64_t& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_number_integer())
            return Fail(path + "." + key, "missing, or not a whole number");
        out = it->get<std::int64_t>();
        if (out < low || out > high)
            return Fail(path + "." + key, "out of range " + std::to_string(low) + " to " + std::to_string(high));
        return true;
    }
    bool Array(const Json& document, const char* key, std::size_t limit, const Json*& out) {
        const auto it = document.find(key);
        if (it == document.end() || !it->is_array()) return Fail(key, "missing, or not a list");
        if (it->size() > limit) return Fail(key, "more than " + std::to_string(limit) + " entries");
        out = &*it;
        return true;
    }
};

bool DecodeChannel(Checker& check, const Json& entry, const std::string& path, NotificationChannel& channel) {
    if (!entry.is_object()) return check.Fail(path, "not an object");
    std::int64_t importance = 0;
    return check.Text(entry, "id", path, channel.Id, true) && check.Text(entry, "name", path, channel.Name, false) &&
           check.Text(entry, "description", path, channel.Description, false) &&
           check.Integer(entry, "importance", path, 0, 5, importance) &&
           check.Flag(entry, "badge", path, channel.CanShowBadge) &&
           check.Flag(entry, "lights", path, channel.EnableLights) &&
           check.Flag(entry, "vibration", path, channel.EnableVibration) &&
           check.Flag(entry, "bypassDnd", path, channel.CanBypassDnd) &&
           ((channel.Importance = static_cast<int>(importance)), true);
}

bool DecodePending(Checker& check, const Json& entry, const std::string& path, PendingReminder& reminder) {
    if (!entry.is_object()) return check.Fail(path, "not an object");
    std::int64_t id = 0;
    return check.Integer(entry, "id", path, 1, std::numeric_limits<int>::max(), id) &&
           ((reminder.Id = static_cast<int>(id)), true) &&
           check.Text(entry, "channel", path, reminder.ChannelId, true) &&
           check.Text(entry, "title", path, reminder.Title, false) &&
           check.Text(entry, "text", path, reminder.Text, false) &&
           check.Icon(entry, "smallIcon", path, reminder.SmallIcon) &&
           check.Icon(entry, "largeIcon", path, reminder.LargeIcon) &&
           check.Integer(entry, "fireTime", path, 0, MAX_FIRE_TIME, reminder.FireTime);
}

}  // namespace

bool ReminderFile::IsPlainText(std::string_view text) {
    if (text.size() > MAX_TEXT_BYTES) return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '<' || c == '>' || c == '&') return false;
    }
    return true;
}

bool ReminderFile::IsName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_BYTES) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::optional<ReminderRecord> ReminderFile::Decode(std::string_view bytes, std::string& fault) {
    const Json document = Json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        fault = "not JSON";
        return std::nullopt;
    }
    Checker check{fault};
    if (!document.is_object()) {
        check.Fail("$", "not an object");
        return std::nullopt;
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != FORMAT) {
        check.Fail("format", "not a reminder file of this game");
        return std::nullopt;
    }
    ReminderRecord record;
    std::int64_t version = 0;
    std::int64_t nextId = 0;
    const Json* channels = nullptr;
    const Json* pending = nullptr;
    const Json* shown = nullptr;
    if (!check.Integer(document, "version", "$", VERSION, VERSION, version) ||
        !check.Integer(document, "nextId", "$", 1, std::numeric_limits<int>::max(), nextId) ||
        !check.Array(document, "channels", MAX_CHANNELS, channels) ||
        !check.Array(document, "pending", MAX_PENDING, pending) || !check.Array(document, "shown", MAX_SHOWN, shown))
        return std::nullopt;
    record.NextId = static_cast<int>(nextId);
    for (std::size_t i = 0; i < channels->size(); ++i) {
        NotificationChannel& channel = record.Channels.emplace_back();
        if (!DecodeChannel(check, (*channels)[i], "channels[" + std::to_string(i) + "]", channel)) return std::nullopt;
    }
    for (std::size_t i = 0; i < pending->size(); ++i) {
        PendingReminder& reminder = record.Pending.emplace_back();
        if (!DecodePending(check, (*pending)[i], "pending[" + std::to_string(i) + "]", reminder)) return std::nullopt;
    }
    for (std::size_t i = 0; i < shown->size(); ++i) {
        const Json& id = (*shown)[i];
        if (!id.is_number_unsigned() || id.get<std::uint64_t>() == 0 ||
            id.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            check.Fail("shown[" + std::to_string(i) + "]", "not a notification id");
            return std::nullopt;
        }
        record.Shown.push_back(id.get<std::uint32_t>());
    }
    return record;
}

std::string ReminderFile::Encode(const ReminderRecord& record) {
    Json document = {{"format", FORMAT}, {"version", VERSION}, {"nextId", record.NextId}};
    Json channels = Json::array();
    for (const NotificationChannel& channel : record.Channels)
        channels.push_back({{"id", channel.Id},
                            {"name", channel.Name},
                            {"description", channel.Description},
                            {"importance", channel.Importance},
                            {"badge", channel.CanShowBadge},
                            {"lights", channel.EnableLights},
                            {"vibration", channel.EnableVibration},
                            {"bypassDnd", channel.CanBypassDnd}});
    Json pending = Json::array();
    for (const PendingReminder& reminder : record.Pending)
        pending.push_back({{"id", reminder.Id},
                           {"channel", reminder.ChannelId},
                           {"title", reminder.Title},
                           {"text", reminder.Text},
                           {"smallIcon", reminder.SmallIcon},
                           {"largeIcon", reminder.LargeIcon},
                           {"fireTime", reminder.FireTime}});
    document["channels"] = std::move(channels);
    document["pending"] = std::move(pending);
    document["shown"] = record.Shown;
    return document.dump(2) + "\n";
}

ReminderRecord ReminderFile::Read(const fs::path& file) {
    std::string fault;
    std::optional<std::string> bytes = ReadBounded(file, fault);
    std::optional<ReminderRecord> record;
    if (bytes) record = Decode(*bytes, fault);
    if (record) return *record;
    if (!fault.empty())
        engine::Log::WarningOnce(
            "reminder-file", "NOTIFY",
            file.string() + ": " + fault + "; no reminders read from it (it is replaced at the next change)");
    return {};
}

bool ReminderFile::Write(const fs::path& file, const ReminderRecord& record, std::string& fault) {
    const std::string bytes = Encode(record);
    const fs::path pending = file.string() + ".tmp-" + std::to_string(::getpid());
    // Whatever stood at the temporary name goes first, and the file is created exclusively: a link
    // planted there is never written through.
    ::unlink(pending.c_str());
    FileDescriptor fd(::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        fault = "cannot create " + pending.string() + ": " + FileDescriptor::ErrorText(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = "cannot write " + pending.string() + ": " + FileDescriptor::ErrorText(errno);
            ::unlink(pending.c_str());
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd.Get()) != 0 || !fd.Close()) {
        fault = "cannot flush " + pending.string() + ": " + FileDescriptor::ErrorText(errno);
        ::unlink(pending.c_str());
        return false;
    }
    if (std::rename(pending.c_str(), file.c_str()) != 0) {
        fault = "cannot rename " + pending.string() + " to " + file.filename().string() + ": " +
                FileDescriptor::ErrorText(errno);
        ::unlink(pending.c_str());
        return false;
    }
    // The rename lasts once the folder is flushed; a file system that cannot flush a folder keeps
    // it anyway in practice, so that failure is not reported.
    FileDescriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
    return true;
}

ReminderFile::Lock::Lock(const fs::path& file) {
    const fs::path lock = file.string() + ".lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        engine::Log::WarningOnce("reminder-lock", "NOTIFY",
                                 "cannot open " + lock.string() + ": " + FileDescriptor::ErrorText(errno) +
                                     "; the reminder file is used without its lock");
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ReminderFile::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace vexmoor
