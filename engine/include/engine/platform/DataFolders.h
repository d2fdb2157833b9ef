#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game's lasting files live. Resolved on every call, first match
// wins:
//   1. SetRoot(dir) (the --data-dir flag, tests)  -> dir/data, dir/config
//   2. VEXMOOR_HOME=dir, if set and non-empty      -> dir/data, dir/config
//   3. XDG_DATA_HOME / XDG_CONFIG_HOME, each on its own, if absolute
//                                                  -> $XDG_..._HOME/vexmoor
//   4. HOME, if set and non-empty -> ~/.local/share/vexmoor, ~/.config/vexmoor
//   5. ./.vexmoor (current directory at the time of the call)
//                                  -> ./.vexmoor/data, ./.vexmoor/config
// Relative XDG values are ignored, as the XDG base directory rules require.
// A relative root from SetRoot or VEXMOOR_HOME is taken against the current
// directory. One VEXMOOR_HOME gives each profile (or each test run) its own
// data and preferences.
//
// Safe to call from any thread.
class DataFolders {
public:
    DataFolders() = delete;

    // Folder for saved data (progress, downloaded content). Created, with its
    // parents, if missing; a failure to create it is logged once under
    // "PLATFORM" and the path is returned anyway, so later file operations fail
    // and report on their own.
    [[nodiscard]] static std::filesystem::path Data();

    // Folder for the preference store. Same creation rule as Data().
    [[nodiscard]] static std::filesystem::path Preferences();

    // Where Data() / Preferences() point, without touching the file system.
    [[nodiscard]] static std::filesystem::path DataPath();
    [[nodiscard]] static std::filesystem::path PreferencesPath();

    // Moves both folders under `root`, over VEXMOOR_HOME and the XDG folders,
    // until ResetRoot. An empty path is the same as ResetRoot.
    static void SetRoot(const std::filesystem::path& root);

    // Back to the environment's choice.
    static void ResetRoot();

    // The root set by SetRoot, made absolute; none when the environment
    // decides.
    [[nodiscard]] static std::optional<std::filesystem::path> Root();
};

}  // namespace engine
