#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelRun.h"

namespace vexmoor {

// Level runs that each start as a new process of the game would: a fresh engine on the given
// assets, the game's process-wide state (the save record, the catalogues, the run manager's
// cache) reset, and an empty data folder of their own. Same options, same run, whatever ran
// before in the process: the proof search, the ladder and the proof replays play many runs in one
// process this way. No engine may be running while one plays (one engine at a time).
//
// The data folder is a scratch folder made for this object and removed with it; while it lives
// the game's data folders point there (the previous root is restored afterwards).
class IsolatedRuns {
public:
    explicit IsolatedRuns(std::filesystem::path assets);
    ~IsolatedRuns();
    IsolatedRuns(const IsolatedRuns&) = delete;
    IsolatedRuns& operator=(const IsolatedRuns&) = delete;

    // Plays one level from its spawn to its end (see LevelRun); the engine is gone afterwards.
    LevelRunResult Play(const LevelRunOptions& options);

    // A theme of the catalogue whose scene is in the build list, with its number of levels.
    struct Theme {
        std::string name;  // also its scene's name
        int buildIndex = -1;
        int levels = 0;
    };
    // The themes, in catalogue order (read in an engine of their own).
    [[nodiscard]] std::vector<Theme> Themes();
    // The theme named, or the one of that build index when `scene` is a number; none without.
    [[nodiscard]] std::optional<Theme> FindTheme(const std::string& scene);

    [[nodiscard]] const std::filesystem::path& Assets() const { return assets_; }
    [[nodiscard]] int RunsPlayed() const { return runs_; }

    // Resets what the game keeps per process between runs.
    static void ResetProcessState();

private:
    void BeginRun();
    void EndRun();

    std::filesystem::path assets_;
    std::filesystem::path root_;  // the scratch data folder
    std::optional<std::filesystem::path> previousRoot_;
    int runs_ = 0;
};

}  // namespace vexmoor
