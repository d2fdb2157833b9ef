#include "progress/SaveSystem.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, write, fsync, close, link

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>  // std::rename
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "online/AccountClient.h"
#include "progress/BoundedFile.h"
#include "progress/FileDescriptor.h"
#include "progress/GameData.h"
#include "progress/SaveCodec.h"

namespace vexmoor {

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "SAVE";
// The record is a few kilobytes; a file this large is not one we wrote whole.
constexpr std::size_t MAX_SAVE_BYTES = std::size_t{16} << 20;

struct SaveState {
    // The save file known to hold a good record (read or written whole by this process): only
    // such a file may become the backup.
    fs::path knownGood;
    // The bytes knownGood held when this process last read or wrote it.
    std::string knownBytes;
    bool writeFailureReported = false;
};

SaveState& State() {
    static SaveState state;
    return state;
}

// Reads a save file: a regular file of at most MAX_SAVE_BYTES, not reached through a link.
// Opened without blocking (a FIFO in its place would hang the game) and without following a
// link (the save is the file in the data folder, never one elsewhere).
std::optional<std::string> ReadWhole(const fs::path& file, std::string& fault) {
    std::optional<std::string> bytes = BoundedFile::Read(file, MAX_SAVE_BYTES, fault);
    if (!bytes && fault.empty()) fault = "cannot be opened: " + FileDescriptor::ErrorText(ENOENT);
    return bytes;
}

// Creates `file` afresh, writes `bytes` and flushes them to the disk. Whatever stood at that name
// goes first and the new file is created exclusively, so a link planted there is never written
// through: the write lands in a new file of our own or fails.
bool WriteDurably(const fs::path& file, std::string_view bytes, std::string& fault) {
    ::unlink(file.c_str());
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        fault = "cannot create " + file.filename().string() + ": " + FileDescriptor::ErrorText(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = "cannot write " + file.filename().string() + ": " + FileDescriptor::ErrorText(errno);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd.Get()) != 0 || !fd.Close()) {
        fault = "cannot flush " + file.filename().string() + ": " + FileDescriptor::ErrorText(errno);
        return false;
    }
    return true;
}

// Makes the renames in `folder` lasting. Some file systems cannot sync a folder; the files
// themselves are on disk already, so that is not worth more than a note.
void SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0)
        engine::Log::WarningOnce("save-folder-sync", TAG,
                                 "cannot sync " + folder.string() + ": " + FileDescriptor::ErrorText(errno));
}

bool RenameOver(const fs::path& from, const fs::path& to, std::string& fault) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    fault = "cannot rename " + from.filename().string() + " to " + to.filename().string() + ": " +
            FileDescriptor::ErrorText(errno);
    return false;
}

// Makes the good save file the backup, in one rename: a second name for the same file where hard
// links work, a flushed copy where they do not.
bool RotateBackup(const fs::path& file, const fs::path& backup, std::string& fault) {
    const fs::path pending = backup.string() + ".tmp";
    ::unlink(pending.c_str());
    if (::link(file.c_str(), pending.c_str()) != 0) {
        std::optional<std::string> bytes = ReadWhole(file, fault);
        if (!bytes || !WriteDurably(pending, *bytes, fault)) return false;
    }
    return RenameOver(pending, backup, fault);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Moves the damaged file aside under a name no other file has; the new name, or none on failure.
std::optional<fs::path> KeepDamaged(const fs::path& file, std::string& fault) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path kept = base;
    std::error_code ignored;
    for (int n = 2; fs::exists(kept, ignored); ++n) kept = base + "-" + std::to_string(n);
    if (!RenameOver(file, kept, fault)) return std::nullopt;
    return kept;
}

// The saves asked for during an engine frame, written once at its end. A finished level changes
// the record several times in one frame (its result, the next level, the play time) and every
// change saves: one write at the end of the frame holds them all, with one flush of the file and
// one of the folder in place of one of each per change. Owned by the engine, so a save still
// pending when it goes is written then.
class FrameSaves final : public engine::Subsystem {
public:
    FrameSaves() = default;
    FrameSaves(const FrameSaves&) = delete;
    FrameSaves& operator=(const FrameSaves&) = delete;
    ~FrameSaves() override { Flush(); }

    // `evenIfUnchanged`: a plain save, written whatever the file holds; one such request in the
    // frame makes its write a plain one.
    void Request(bool evenIfUnchanged) {
        pending_ = true;
        plain_ = plain_ || evenIfUnchanged;
    }
    void EndFrame() override { Flush(); }

private:
    void Flush() {
        if (!pending_) return;
        const bool plain = plain_;
        pending_ = false;
        plain_ = false;
        // Outside the frame: written now.
        if (plain)
            SaveSystem::SavePlayer();
        else
            SaveSystem::SavePlayerIfChanged();
    }

    bool pending_ = false;
    bool plain_ = false;
};

}  // namespace

fs::path SaveSystem::SaveFilePath() {
    return engine::DataFolders::Data() / SAVE_FILE_NAME;
}

fs::path SaveSystem::BackupFilePath() {
    return engine::DataFolders::Data() / (std::string(SAVE_FILE_NAME) + ".bak");
}

bool SaveSystem::SavePlayer() {
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine != nullptr && engine->InFrame()) {
        engine->EmplaceSubsystem<FrameSaves>().Request(true);
        return true;
    }
    return WriteRecord(GameData::GetInstance(), false);
}

bool SaveSystem::SavePlayerIfChanged() {
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine != nullptr && engine->InFrame()) {
        engine->EmplaceSubsystem<FrameSaves>().Request(false);
        return true;
    }
    return WriteRecord(GameData::GetInstance(), true);
}

bool SaveSystem::WriteRecord(const GameData& record, bool onlyIfChanged) {
    SaveState& state = State();
    const fs::path file = SaveFilePath();
    const fs::path pending = file.string() + ".tmp";
    const std::string bytes = SaveCodec::Encode(record);

    std::string fault;
    // The file on disk is read back, so one replaced, removed or changed since is written as usual.
    if (onlyIfChanged && state.knownGood == file && state.knownBytes == bytes && !state.writeFailureReported) {
        std::string readFault;
        if (const std::optional<std::string> onDisk = ReadWhole(file, readFault); onDisk && *onDisk == bytes)
            return true;
    }
    bool written = WriteDurably(pending, bytes, fault);
    if (written) {
        std::error_code ignored;
        if (state.knownGood == file && fs::exists(file, ignored)) {
            // The save itself matters more than the backup: a failed rotation is noted, not fatal.
            std::string backupFault;
            if (!RotateBackup(file, BackupFilePath(), backupFault))
                engine::Log::WarningOnce("save-backup", TAG, "cannot keep a backup: " + backupFault);
        }
        written = RenameOver(pending, file, fault);
    }
    if (!written) {
        ::unlink(pending.c_str());
        if (!state.writeFailureReported)
            engine::Log::Error(TAG, "cannot save " + file.string() + ": " + fault + " (progress stays in memory)");
        state.writeFailureReported = true;
        return false;
    }
    SyncFolder(file.parent_path());
    state.knownGood = file;
    state.knownBytes = bytes;
    if (state.writeFailureReported) engine::Log::Info(TAG, "saving works again: " + file.string());
    state.writeFailureReported = false;
    return true;
}

std::unique_ptr<GameData> SaveSystem::GetGameData() {
    const fs::path file = SaveFilePath();
    State().knownGood.clear();
    State().knownBytes.clear();
    std::error_code error;
    // Nothing at all at the name (a dangling link is something: it is set aside like damage).
    if (!fs::exists(fs::symlink_status(file, error))) {
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(BackupFilePath(), ignored))) {
            engine::Log::Info(TAG, "no save file yet at " + file.string());
            return nullptr;
        }
        // Deleted, or moved aside by a recovery whose rewrite then failed: the backup still holds
        // the progress.
        engine::Log::Warning(TAG, "no save file at " + file.string() + ", but a backup");
        return RecoverFromBackup();
    }

    std::string readFault;
    const std::optional<std::string> bytes = ReadWhole(file, readFault);
    SaveCodec::Reading reading =
        bytes ? SaveCodec::Decode(*bytes) : SaveCodec::Reading{SaveCodec::Verdict::Damaged, nullptr, readFault};
    switch (reading.verdict) {
        case SaveCodec::Verdict::Good:
            State().knownGood = file;
            State().knownBytes = *bytes;
            if (!reading.repairs.empty()) {
                std::string notes;
                for (const std::string& repair : reading.repairs) notes += (notes.empty() ? "" : "; ") + repair;
                engine::Log::Warning(TAG, file.string() + ": mended " + std::to_string(reading.repairs.size()) +
                                              " values no play could have made: " + notes);
            }
            return std::move(reading.record);
        case SaveCodec::Verdict::Foreign:
            // Another program's file, or ours damaged past recognition: kept, and the backup tried,
            // as for damage; only a fresh record would be lost by that.
            return RecoverUnreadable(file, "is not a save file of this game (" + reading.fault + ")");
        case SaveCodec::Verdict::Damaged:
            break;
    }
    return RecoverUnreadable(file, "is damaged (" + reading.fault + ")");
}

std::unique_ptr<GameData> SaveSystem::RecoverUnreadable(const fs::path& file, const std::string& what) {
    std::string keepFault;
    const std::optional<fs::path> kept = KeepDamaged(file, keepFault);
    engine::Log::Error(TAG, file.string() + " " + what + "; " +
                                (kept ? "kept as " + kept->filename().string() : "it cannot be kept: " + keepFault));
    return RecoverFromBackup();
}

std::unique_ptr<GameData> SaveSystem::RecoverFromBackup() {
    const fs::path backup = BackupFilePath();
    std::error_code error;
    if (!fs::exists(fs::symlink_status(backup, error))) {
        engine::Log::Error(TAG, "no backup to recover from; starting a new record");
        return nullptr;
    }
    std::string readFault;
    const std::optional<std::string> bytes = ReadWhole(backup, readFault);
    SaveCodec::Reading reading =
        bytes ? SaveCodec::Decode(*bytes) : SaveCodec::Reading{SaveCodec::Verdict::Damaged, nullptr, readFault};
    if (reading.verdict != SaveCodec::Verdict::Good) {
        // Kept too: the next saves would otherwise rotate a new record over it.
        std::string keepFault;
        const std::optional<fs::path> kept = KeepDamaged(backup, keepFault);
        engine::Log::Error(TAG,
                           backup.filename().string() + " is unusable too (" + reading.fault + "; " +
                               (kept ? "kept as " + kept->filename().string() : "it cannot be kept: " + keepFault) +
                               "); starting a new record");
        return nullptr;
    }
    engine::Log::Warning(TAG, "recovered the record from " + backup.filename().string());
    // Puts the save file back at once, so that the next start reads it directly.
    WriteRecord(*reading.record, false);
    return std::move(reading.record);
}

// --- the online copy

void SaveSystem::GetOnlineUserData() {
    AccountClient::Game().GetPlayerData(
        [](const PlayerData& records) {
            if (const auto score = records.find("Score"); score != records.end())
                engine::Log::Info(TAG, "Data " + score->second);
        },
        [](const AccountFailure& /*failure*/) {});
}

void SaveSystem::GetGameDataFromCloud() {
    GetOnlineUserData();
}

}  // namespace vexmoor
