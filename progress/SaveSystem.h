#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vexmoor {

class GameData;

// The save file "1223.dat" in engine::DataFolders::Data(): its reader and its writer. The bytes
// are SaveCodec's.
//
// Every write is atomic: the record goes to a temporary file in the same folder, is flushed to
// disk, and is renamed over the save file, so a write cut short at any point leaves the old or the
// new whole file. Just before the rename the previous good save file becomes the backup
// "1223.dat.bak", so there is always one complete good file on disk.
//
// Reading: with neither file there (a first launch) there is no record, and the caller's fresh
// record is written. A save file that cannot be used (damaged, cut short, foreign content, not a
// regular file, over 16 MiB) is kept beside for inspection as "1223.dat.damaged-<UTC time>" and
// the record comes from the backup; so it does when the save file is missing but the backup is
// there. Only when the backup is unusable too (it is then kept aside as well) is there no record.
// Each of these is logged under "SAVE", at Warning level or above.
//
// Links: the save is the regular file in the data folder. A link in its place is not followed;
// it is set aside like a damaged file (its target is left alone) and the backup is used. Writes
// never go through a link either: the temporary file is created afresh, exclusively, and renamed
// over whatever stands at the save file's name.
//
// Main thread only; saves are synchronous.
class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr std::string_view SAVE_FILE_NAME = "1223.dat";

    // Writes the process's record (GameData::GetInstance(), which a first call may load or
    // create) to the save file. Returns whether it was written; a failure is logged (once until a
    // write works again) and the record stays in memory for the next save. During an engine frame
    // (engine::Engine::InFrame) the write waits for the frame's end, so that every save of one
    // frame reaches the disk in one write: it then returns true, and a failure is logged at the
    // write.
    static bool SavePlayer();
    // SavePlayer, except that a record the save file already holds (as this process last read or
    // wrote it, and as the file reads back now) is not written again and counts as written: for
    // saves that usually change nothing, such as the one at a level's start, each of which would
    // otherwise cost two flushes to disk.
    static bool SavePlayerIfChanged();

    // The record stored in the save file, recovered from the backup when the file is damaged;
    // nullptr when there is none (see above). Does not touch GetInstance's record.
    [[nodiscard]] static std::unique_ptr<GameData> GetGameData();

    // Reads the signed-in player's online data (AccountClient::Game). When it comes back with a
    // "Score" record, "Data <value>" goes to the log; nothing else is done with it, and the local
    // record is never touched by it. A failed read does nothing.
    static void GetOnlineUserData();
    // The same read; kept for callers that fetch the online copy by this name.
    static void GetGameDataFromCloud();

    // Where the files are, in the current data folder.
    [[nodiscard]] static std::filesystem::path SaveFilePath();
    [[nodiscard]] static std::filesystem::path BackupFilePath();

private:
    static bool WriteRecord(const GameData& record, bool onlyIfChanged);
    // Sets the unusable save file aside (what: why, for the log) and recovers from the backup.
    static std::unique_ptr<GameData> RecoverUnreadable(const std::filesystem::path& file, const std::string& what);
    static std::unique_ptr<GameData> RecoverFromBackup();
};

}  // namespace vexmoor
