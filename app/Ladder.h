#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/IsolatedRuns.h"

namespace vexmoor {

// A column of the ladder's table: a controller and the difficulty it plays at.
struct LadderColumn {
    std::string name;  // the column's heading
    int difficulty = 1;
    bool autopilot = false;        // the reactive autopilot; else a ladder rider
    float reactionSeconds = 0.0f;  // the ladder rider's
};

// The autopilot at difficulties 1 and 2, then the rungs of falling skill at difficulty 1: reaction
// times of about 0.1, 0.25 and 0.5 s, no push shorter than 0.1 s.
[[nodiscard]] std::vector<LadderColumn> DefaultLadder();

struct LadderRow {
    std::string theme;
    int level = 0;              // from 0
    std::vector<int> finished;  // per column, of `starts`
    int starts = 0;
};

// Plays `level` of `theme` (a scene of `buildIndex`) `starts` times per column, each start
// perturbed by its seed (1 to starts: an opening push of random side and length), and counts the
// finishes. `progress` hears each run (may be empty).
LadderRow PlayLadderRow(IsolatedRuns& runs, const IsolatedRuns::Theme& theme, int level,
                        const std::vector<LadderColumn>& columns, int starts,
                        const std::function<void(const std::string&)>& progress = {});

// The table: a heading line, then one line per row, "Beach 2   20/20   18/20 ...".
[[nodiscard]] std::string FormatLadder(const std::vector<LadderColumn>& columns, const std::vector<LadderRow>& rows);

}  // namespace vexmoor
