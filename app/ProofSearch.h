#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/IsolatedRuns.h"
#include "app/LevelProof.h"
#include "app/LevelRun.h"

namespace vexmoor {

class MyGameManager;

// What the search may do in one segment of a run: ride by the autopilot at its own cruise speed,
// faster or slower, or hold a side (or nothing) whatever the autopilot would do.
enum class SearchMove { Pilot, Faster, Slower, Right, Left, Hold };

// Rides a level by a plan of moves, one per segment of running frames; past the plan's end, by
// the autopilot. The autopilot decides every frame, whatever the plan says, so that its memory of
// the lean stays that of the ride. Watches how far along the course the barrel got.
class SearchPilot final : public engine::Subsystem {
public:
    SearchPilot(std::vector<SearchMove> plan, int segmentFrames, AutopilotSettings autopilot = {});

    void BeginFrame() override;

    [[nodiscard]] int RunningFrames() const { return runningFrames_; }
    [[nodiscard]] float Furthest() const { return furthest_; }  // barrel x, metres
    [[nodiscard]] int FramesSinceProgress() const { return runningFrames_ - progressAt_; }
    // The barrel dropped into a pit: the ride can go on for a while (rolling along the pit's
    // bottom) but is lost, and gets no further from here on.
    [[nodiscard]] bool FellIn() const { return fellIn_; }

private:
    struct Pit {
        float from, to, top;  // metres: the pit bottom's extent along x and its surface
    };
    void FindPits(const MyGameManager& manager);

    std::vector<SearchMove> plan_;
    int segmentFrames_;
    float cruiseSpeed_;
    Autopilot pilot_;
    ScreenFinger finger_;
    int runningFrames_ = 0;
    float furthest_ = -1e9f;
    int progressAt_ = 0;
    bool fellIn_ = false;
    std::vector<Pit> pits_;
};

struct ProofSearchSettings {
    int buildIndex = 1;
    int level = 0;
    int difficulty = 1;
    int maxFrames = 60 * 300;
    int segmentFrames = 12;     // 0.2 s per move
    int maxRollouts = 1500;     // runs the search may play before it gives up
    int stallFrames = 60 * 6;   // a run that gets no further for this long is over
    float minProgress = 0.25f;  // metres further that count as progress
    AutopilotSettings autopilot;
};

struct ProofSearchResult {
    bool found = false;
    std::string error;             // why the level could not be played at all
    std::vector<SearchMove> plan;  // the moves of the best ride
    LevelRunResult run;            // the best ride (its recording kept)
    float furthest = 0.0f;         // barrel x it reached
    int rollouts = 0;
};

// Searches the deterministic simulation for an input that finishes the level: starts from the
// autopilot's ride, and where a ride is lost (or stalls) backs off a few segments and tries each
// move there, keeping the one that gets furthest; backs off further while nothing gets further.
// Every ride is played afresh from the level's start (IsolatedRuns), so a prefix replays
// exactly. `progress` hears each ride (may be empty).
ProofSearchResult SearchProof(IsolatedRuns& runs, const ProofSearchSettings& settings,
                              const std::function<void(const std::string&)>& progress = {});

// The proof of a finishing run: its recording and what it reached.
[[nodiscard]] LevelProof MakeProof(const std::string& theme, int level, int difficulty, const LevelRunResult& run,
                                   const std::string& foundBy);

[[nodiscard]] const char* MoveName(SearchMove move);

}  // namespace vexmoor
