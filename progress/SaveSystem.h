#pragma once

#include <filesystem>
#include <memory>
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
// Reading: a missing file or a foreign one (not of our format) gives no record, and the caller's
// fresh record is written over it. A damaged file of ours (cut short, changed bytes, wrong
// field types) is kept beside for inspection as "1223.dat.damaged-<UTC time>" and the record comes
// from the backup, or, when that is unusable too, is none. Each of these is logged under "SAVE".
//
// Main thread only; saves are synchronous.
class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr std::string_view SAVE_FILE_NAME = "1223.dat";

    // Writes the process's record (GameData::GetInstance(), which a first call may load or
    // create) to the save file. Returns whether it was written; a failure is logged (once until a
    // write works again) and the record stays in memory for the next save.
    static bool SavePlayer();

    // The record stored in the save file, recovered from the backup when the file is damaged;
    // nullptr when there is none (see above). Does not touch GetInstance's record.
    [[nodiscard]] static std::unique_ptr<GameData> GetGameData();

    // Where the files are, in the current data folder.
    [[nodiscard]] static std::filesystem::path SaveFilePath();
    [[nodiscard]] static std::filesystem::path BackupFilePath();

private:
    static bool WriteRecord(const GameData& record);
    static std::unique_ptr<GameData> RecoverDamaged(const std::filesystem::path& file, std::string_view fault);
};

}  // namespace vexmoor
