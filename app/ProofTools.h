#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vexmoor {

// The proof and ladder commands of the executable. Each plays its runs in engines of its own
// (IsolatedRuns), prints what it found on standard output and its progress to the log, and
// returns the process's exit code.
struct ProofCommand {
    std::filesystem::path assets;
    std::string scene;         // a theme's scene, by name or build index
    std::optional<int> level;  // from 0; none: every level (the ladder)
    int difficulty = 1;
    std::optional<std::filesystem::path> out;  // --find-proof: where the proof goes
    int budget = 1500;                         // --find-proof: rides the search may play
    int starts = 20;                           // --ladder: starts per column
    bool verbose = false;                      // every ride in the log
};

// --find-proof: the autopilot's ride if it finishes, else the search's; writes the proof and
// checks that it replays to a finish. 0 when a proof was written, 3 when none was found, 1 when
// the level cannot be played or the file cannot be written.
int FindProofCommand(const ProofCommand& command);

// --proof FILE: replays a proof at its theme, level and difficulty. 0 when it finishes, 3 when it
// no longer does, 1 when the file cannot be read or the level cannot be played.
int ReplayProofCommand(const std::filesystem::path& assets, const std::filesystem::path& file);

// --ladder: the table of finish rates per level and column (see Ladder.h). 0 unless nothing could
// be played.
int LadderCommand(const ProofCommand& command);

}  // namespace vexmoor
