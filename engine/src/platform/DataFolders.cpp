/*
 * Works out where data and preferences live and creates those folders on request. A root set in
 * code comes first, then the program's own home variable, the XDG variable, HOME, and last a
 * folder under the working directory. DataPath and PreferencesPath only compute; Data and
 * Preferences also create. Only the root is remembered, under a mutex, so the environment is read
 * again whenever no root is set.
 */
#include "engine/platform/DataFolders.h"

#include "engine/debug/Log.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr const char* APP_FOLDER = "vexmoor";
constexpr const char* DATA_SUBFOLDER = "data";
constexpr const char* CONFIG_SUBFOLDER = "config";

struct DataFoldersState {
    // Guards root, so it must be held for reading as well as writing.
    std::mutex mutex;
    std::optional<std::filesystem::path> root;  // none until SetRoot
};

DataFoldersState& State() {
    // Made on first use, so it is ready even when called while other globals are being
    // initialised.
    static DataFoldersState state;
    return state;
}

// Set and non-empty; an empty variable counts as unset.
std::optional<std::filesystem::path> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path MakeAbsolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // On failure the path comes back as given instead of an exception being thrown.
    return error ? path : absolute;
}

// The folder that holds data/ and config/ when one root decides for both.
std::optional<std::filesystem::path> SharedRoot() {
    {
        DataFoldersState& state = State();
        // Held only for this block; the caller gets a copy of the root.
        const std::lock_guard lock(state.mutex);
        if (state.root) {
            return state.root;
        }
    }
    if (auto home = Env("VEXMOOR_HOME")) {
        return MakeAbsolute(*home);
    }
    return std::nullopt;
}

// Steps 3 to 5 of the resolution order for one folder.
std::filesystem::path FromEnvironment(const char* xdgVariable, const std::filesystem::path& homeRelative,
                                      const char* fallbackSubfolder) {
    // A relative XDG path counts as invalid, as the XDG rules say, and HOME is tried next.
    if (auto xdg = Env(xdgVariable); xdg && xdg->is_absolute()) {
        return *xdg / APP_FOLDER;
    }
    if (auto home = Env("HOME")) {
        // For data, a HOME of /h gives /h/.local/share followed by APP_FOLDER.
        return *home / homeRelative / APP_FOLDER;
    }
    return MakeAbsolute(std::filesystem::path(".vexmoor") / fallbackSubfolder);
}

std::filesystem::path Ensure(std::filesystem::path folder) {
    std::error_code error;
    // A folder that already exists is no error. After a failure the path is still returned, with
    // one warning per folder.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        const std::string reason = error ? error.message() : std::string("exists and is not a folder");
        Log::WarningOnce("DataFolders:" + folder.string(), "PLATFORM",
                         "Failed to create folder " + folder.string() + ": " + reason);
    }
    return folder;
}

}  // namespace

std::filesystem::path DataFolders::DataPath() {
    if (auto root = SharedRoot()) {
        // A shared root belongs to the program alone, so APP_FOLDER is not added.
        return *root / DATA_SUBFOLDER;
    }
    return FromEnvironment("XDG_DATA_HOME", std::filesystem::path(".local") / "share", DATA_SUBFOLDER);
}

std::filesystem::path DataFolders::PreferencesPath() {
    if (auto root = SharedRoot()) {
        return *root / CONFIG_SUBFOLDER;
    }
    return FromEnvironment("XDG_CONFIG_HOME", ".config", CONFIG_SUBFOLDER);
}

std::filesystem::path DataFolders::Data() {
    return Ensure(DataPath());
}

std::filesystem::path DataFolders::Preferences() {
    return Ensure(PreferencesPath());
}

void DataFolders::SetRoot(const std::filesystem::path& root) {
    DataFoldersState& state = State();
    const std::lock_guard lock(state.mutex);
    // An empty path means no root and must be caught before it is made absolute.
    if (root.empty()) {
        state.root.reset();
    } else {
        // Made absolute now, so a later change of working directory does not move the folders.
        state.root = MakeAbsolute(root);
    }
}

void DataFolders::ResetRoot() {
    DataFoldersState& state = State();
    const std::lock_guard lock(state.mutex);
    state.root.reset();
}

std::optional<std::filesystem::path> DataFolders::Root() {
    DataFoldersState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.root;
}

}  // namespace engine
