#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's preference store: small typed values (int, float, string) by
// key, kept in "prefs.json" in DataFolders::Preferences().
//
// Each key holds one type. A getter of another type than the one stored
// returns its default, and a Set of another type replaces the value and its
// type. Changes live in memory until Save(); a process that ends without
// Save() loses them.
//
// The file is read on first access, and read again whenever the preferences
// folder has moved since (DataFolders::SetRoot); unsaved values of the old
// folder are dropped then. A missing file reads as empty. A damaged file never
// stops the game: if it is not a JSON object, nothing is kept; otherwise every
// well-formed entry is kept and the others are skipped. Either way one
// "PREFS" warning names the file, and the next Save() replaces it.
//
// File layout, one object per key naming its type:
//   { "DIFFICULTY": { "int": 2 }, "VOLUME": { "float": 0.5 },
//     "NAME": { "string": "Bones" } }
//
// Main thread only.
class Prefs {
public:
    Prefs() = delete;

    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);

    // Non-finite values cannot be stored in the file: they are refused with a
    // "PREFS" warning and the key keeps its old value.
    static void SetFloat(std::string_view key, float value);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    // Strings are saved as UTF-8; bytes that are not valid UTF-8 are replaced
    // by U+FFFD in the file.
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string defaultValue = "");

    // Whether the key holds a value of any type.
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value to disk atomically: a crash during Save leaves either
    // the old file or the new one, never a mix. On failure logs a "PREFS"
    // warning, keeps the in-memory values and returns false. When the file is
    // still the one the last Save of this process wrote and holds exactly the
    // bytes this Save would write, it is left as it is (already on disk).
    static bool Save();

    // Drops the in-memory values, saved or not, and reads the file again.
    static void Reload();

    // The file the store reads and writes, for the current preferences folder.
    [[nodiscard]] static std::filesystem::path FilePath();
};

}  // namespace engine
