#include "app/ProofSearch.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/MyGameManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {

constexpr float PIT_DEPTH = 1.5f;  // m above a pit's bottom: the barrel is down in it
constexpr float FASTER = 1.5f;     // times the cruise speed
constexpr float SLOWER = 0.5f;
constexpr std::array<SearchMove, 6> MOVES = {SearchMove::Faster, SearchMove::Slower, SearchMove::Pilot,
                                             SearchMove::Right,  SearchMove::Left,   SearchMove::Hold};
// Segments a tried move lasts: a jump needs a run-up, a correction only a moment.
constexpr std::array<int, 3> SPANS = {1, 3, 6};
constexpr int MAX_BACK_OFF = 64;  // segments

struct Ride {
    LevelRunResult run;
    float furthest = -1e9f;
    int segments = 0;  // segments begun before the ride ended
    std::vector<SearchMove> plan;

    [[nodiscard]] bool BetterThan(const Ride& other, float margin) const {
        if (run.Finished() != other.run.Finished()) return run.Finished();
        if (run.Finished()) return run.levelTime < other.run.levelTime;
        return furthest > other.furthest + margin;
    }
};

}  // namespace

const char* MoveName(SearchMove move) {
    switch (move) {
        case SearchMove::Pilot:
            return "pilot";
        case SearchMove::Faster:
            return "faster";
        case SearchMove::Slower:
            return "slower";
        case SearchMove::Right:
            return "right";
        case SearchMove::Left:
            return "left";
        case SearchMove::Hold:
            return "hold";
    }
    return "?";
}

SearchPilot::SearchPilot(std::vector<SearchMove> plan, int segmentFrames, AutopilotSettings autopilot)
    : plan_(std::move(plan)),
      segmentFrames_(std::max(1, segmentFrames)),
      cruiseSpeed_(autopilot.cruiseSpeed),
      pilot_(autopilot) {}

void SearchPilot::BeginFrame() {
    const MyGameManager* manager = MyGameManager::GetInstance();
    const bool running = manager != nullptr && manager->getGameStatus() == GameStatus::GameRunning;
    const std::size_t segment = static_cast<std::size_t>(runningFrames_ / segmentFrames_);
    const SearchMove move = running && segment < plan_.size() ? plan_[segment] : SearchMove::Pilot;
    pilot_.SetCruiseSpeed(move == SearchMove::Faster   ? cruiseSpeed_ * FASTER
                          : move == SearchMove::Slower ? cruiseSpeed_ * SLOWER
                                                       : cruiseSpeed_);
    const ScreenSide pilot = pilot_.Decide();
    if (!running) {
        finger_.Hold(ScreenSide::None);
        return;
    }
    finger_.Hold(move == SearchMove::Right  ? ScreenSide::Right
                 : move == SearchMove::Left ? ScreenSide::Left
                 : move == SearchMove::Hold ? ScreenSide::None
                                            : pilot);
    if (runningFrames_ == 0) FindPits(*manager);
    ++runningFrames_;
    const engine::GameObject* barrel = FindBarrel(*manager);
    if (barrel == nullptr || fellIn_) return;
    const engine::Vector3 at = barrel->GetTransform().Position();
    for (const Pit& pit : pits_)
        if (at.x > pit.from && at.x < pit.to && at.y < pit.top + PIT_DEPTH) fellIn_ = true;
    if (fellIn_) return;
    if (at.x > furthest_ + 0.05f) progressAt_ = runningFrames_;
    furthest_ = std::max(furthest_, at.x);
}

void SearchPilot::FindPits(const MyGameManager& manager) {
    // The courses' pits are floors of their own, "PitBottom<n>", below the road: the search knows
    // the level as it was built, which a player's controller may not.
    pits_.clear();
    const engine::GameObject* level = manager.GetCurrentLevel();
    if (level == nullptr) return;
    for (const engine::Transform* child : level->GetTransform().Children()) {
        if (!child->Owner().Name().starts_with("PitBottom")) continue;
        const auto* box = child->Owner().GetComponent<engine::BoxCollider>();
        if (box == nullptr) continue;
        const engine::Vector3 centre = child->Position();
        const float half = box->Size().x * child->LossyScale().x * 0.5f;
        const float top = centre.y + box->Size().y * child->LossyScale().y * 0.5f;
        pits_.push_back({centre.x - half, centre.x + half, top});
    }
}

ProofSearchResult SearchProof(IsolatedRuns& runs, const ProofSearchSettings& settings,
                              const std::function<void(const std::string&)>& progress) {
    ProofSearchResult result;
    auto play = [&](std::vector<SearchMove> plan) {
        SearchPilot pilot(plan, settings.segmentFrames, settings.autopilot);
        LevelRunOptions options;
        options.buildIndex = settings.buildIndex;
        options.level = settings.level;
        options.difficulty = settings.difficulty;
        options.maxFrames = settings.maxFrames;
        options.controller = &pilot;
        options.keepRecording = true;
        // A ride that gets no further is over; a search has no use for its last minutes.
        options.watch = [&](const MyGameManager&, int) {
            return !pilot.FellIn() && pilot.FramesSinceProgress() < settings.stallFrames;
        };
        Ride ride;
        ride.run = runs.Play(options);
        ride.furthest = pilot.Furthest();
        // Where it last got further: a ride that stalls went wrong there, not where it was given up.
        ride.segments = (pilot.RunningFrames() - pilot.FramesSinceProgress()) / settings.segmentFrames + 1;
        ride.plan = std::move(plan);
        ++result.rollouts;
        if (progress) {
            char line[160];
            std::snprintf(line, sizeof line, "ride %d: %s at x %.2f after %d segments (plan of %zu)", result.rollouts,
                          ride.run.Finished() ? "finished"
                          : ride.run.Lost()   ? "lost"
                                              : "stopped",
                          ride.furthest, ride.segments, ride.plan.size());
            progress(line);
        }
        return ride;
    };

    Ride best = play({});
    if (!best.run.started) {
        result.error = best.run.error;
        return result;
    }
    int backOff = 1;
    while (!best.run.Finished() && result.rollouts < settings.maxRollouts) {
        // Where the best ride went wrong, a few segments earlier: the plan so far, filled up with
        // the autopilot's moves that the ride actually took.
        const int at = std::max(0, best.segments - backOff);
        std::vector<SearchMove> base = best.plan;
        base.resize(static_cast<std::size_t>(at), SearchMove::Pilot);
        Ride champion = best;
        bool improved = false;
        for (const int span : SPANS) {
            for (const SearchMove move : MOVES) {
                if (result.rollouts >= settings.maxRollouts) break;
                std::vector<SearchMove> plan = base;
                plan.insert(plan.end(), static_cast<std::size_t>(span), move);
                if (move == SearchMove::Pilot && span > 1) continue;  // the same ride as span 1
                if (plan == best.plan) continue;
                Ride ride = play(std::move(plan));
                if (ride.BetterThan(champion, settings.minProgress)) {
                    champion = std::move(ride);
                    improved = true;
                }
                if (champion.run.Finished()) break;
            }
            if (champion.run.Finished()) break;
        }
        if (improved) {
            best = std::move(champion);
            backOff = 1;
        } else if (at == 0 || backOff >= MAX_BACK_OFF) {
            break;  // nothing anywhere before the loss gets further
        } else {
            backOff *= 2;
        }
    }
    result.found = best.run.Finished();
    result.plan = best.plan;
    result.furthest = best.furthest;
    result.run = std::move(best.run);
    return result;
}

LevelProof MakeProof(const std::string& theme, int level, int difficulty, const LevelRunResult& run,
                     const std::string& foundBy) {
    LevelProof proof;
    proof.theme = theme;
    proof.level = level;
    proof.difficulty = difficulty;
    proof.levelTime = run.levelTime;
    proof.frames = run.frames;
    proof.stateHash = run.stateHash;
    proof.foundBy = foundBy;
    if (run.recording) proof.input = *run.recording;
    return proof;
}

}  // namespace vexmoor
