#include "app/Ladder.h"

#include <cstdio>
#include <memory>

#include "app/Autopilot.h"
#include "app/LadderRider.h"
#include "app/LevelRun.h"
#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {
constexpr int OPENING_PUSH_FRAMES = 20;                // the autopilot's perturbed start, as the playability check's
constexpr float OPENING_PUSH_SECONDS = 20.0f / 60.0f;  // the same for a ladder rider
constexpr float MIN_PUSH_SECONDS = 0.1f;
constexpr int STALL_FRAMES = 60 * 10;  // a rider that gets no further for this long has not finished
constexpr float PROGRESS = 0.1f;       // metres along the course that count as getting further

// Ends a run whose barrel has got no further for a while: a rider standing still, or rocking in
// place, finishes no sooner for being watched until the frame limit.
class StallWatch {
public:
    bool operator()(const MyGameManager& manager, int frames) {
        const engine::GameObject* barrel = FindBarrel(manager);
        if (barrel == nullptr || manager.getGameStatus() != GameStatus::GameRunning) {
            since_ = frames;
            return true;
        }
        const float x = barrel->GetTransform().Position().x;
        if (x > furthest_ + PROGRESS) {
            furthest_ = x;
            since_ = frames;
        }
        return frames - since_ < STALL_FRAMES;
    }

private:
    float furthest_ = -1e9f;
    int since_ = 0;
};
}  // namespace

std::vector<LadderColumn> DefaultLadder() {
    return {
        {.name = "autopilot d1", .difficulty = 1, .autopilot = true},
        {.name = "autopilot d2", .difficulty = 2, .autopilot = true},
        {.name = "0.10 s d1", .difficulty = 1, .reactionSeconds = 0.1f},
        {.name = "0.25 s d1", .difficulty = 1, .reactionSeconds = 0.25f},
        {.name = "0.50 s d1", .difficulty = 1, .reactionSeconds = 0.5f},
    };
}

LadderRow PlayLadderRow(IsolatedRuns& runs, const IsolatedRuns::Theme& theme, int level,
                        const std::vector<LadderColumn>& columns, int starts,
                        const std::function<void(const std::string&)>& progress) {
    LadderRow row{.theme = theme.name, .level = level, .finished = {}, .starts = starts};
    for (const LadderColumn& column : columns) {
        int finished = 0;
        for (int seed = 1; seed <= starts; ++seed) {
            LevelRunOptions options;
            options.buildIndex = theme.buildIndex;
            options.level = level;
            options.difficulty = column.difficulty;
            std::unique_ptr<LadderRider> rider;
            if (column.autopilot) {
                options.autopilot = AutopilotSettings{.seed = static_cast<std::uint64_t>(seed),
                                                      .maxOpeningPushFrames = OPENING_PUSH_FRAMES};
            } else {
                rider = std::make_unique<LadderRider>(LadderRiderSettings{
                    .reactionSeconds = column.reactionSeconds,
                    .reactionJitterSeconds = column.reactionSeconds * 0.2f,
                    .minPushSeconds = MIN_PUSH_SECONDS,
                    .seed = static_cast<std::uint64_t>(seed),
                    .maxOpeningPushSeconds = OPENING_PUSH_SECONDS,
                });
                options.controller = rider.get();
            }
            options.watch = StallWatch();
            const LevelRunResult result = runs.Play(options);
            if (result.Finished()) ++finished;
            if (progress)
                progress(theme.name + " level " + std::to_string(level + 1) + ", " + column.name + ", seed " +
                         std::to_string(seed) + ": " +
                         (result.Finished() ? "finished"
                          : result.Lost()   ? "lost"
                                            : "unfinished"));
        }
        row.finished.push_back(finished);
    }
    return row;
}

std::string FormatLadder(const std::vector<LadderColumn>& columns, const std::vector<LadderRow>& rows) {
    char cell[64];
    std::string text;
    std::snprintf(cell, sizeof cell, "%-12s", "level");
    text += cell;
    for (const LadderColumn& column : columns) {
        std::snprintf(cell, sizeof cell, " %13s", column.name.c_str());
        text += cell;
    }
    text += "\n";
    for (const LadderRow& row : rows) {
        std::snprintf(cell, sizeof cell, "%-12s", (row.theme + " " + std::to_string(row.level + 1)).c_str());
        text += cell;
        for (const int finished : row.finished) {
            std::snprintf(cell, sizeof cell, " %13s",
                          (std::to_string(finished) + "/" + std::to_string(row.starts)).c_str());
            text += cell;
        }
        text += "\n";
    }
    return text;
}

}  // namespace vexmoor
