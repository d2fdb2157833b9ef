#pragma once

#include <cstdint>
#include <deque>

#include "app/Autopilot.h"
#include "app/ScreenFinger.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace vexmoor {

// How a rider of the difficulty ladder rides: the autopilot's judgement with a human's slowness.
struct LadderRiderSettings {
    float reactionSeconds = 0.25f;        // acts on what it saw at least this long ago (real time)
    float reactionJitterSeconds = 0.05f;  // plus up to this much more, drawn afresh after every move
    float minPushSeconds = 0.1f;          // a push lasts at least this long (real time)
    std::uint64_t seed = 0;               // for the jitter and the opening push
    float maxOpeningPushSeconds = 0.0f;   // a push of up to this long (at least minPushSeconds), random side
    AutopilotSettings judgement;          // what it would do, seeing the course as it was
};

// A rung of the difficulty ladder: a player who judges as the autopilot does (the lean, the speed,
// what lies ahead) but sees it late, by the reaction time, and cannot tap shorter than a minimum
// push. Rungs of falling skill differ only in the reaction time; the share of a level's starts a
// rung finishes measures how hard the level is.
class LadderRider final : public engine::Subsystem {
public:
    using Side = ScreenSide;

    explicit LadderRider(LadderRiderSettings settings = {});

    // One frame of a running level, `realSeconds` after the last, in which the autopilot's
    // judgement of what it sees now is `judged`: the finger it holds for this frame.
    [[nodiscard]] Side Think(float realSeconds, Side judged);
    // Outside a running level: nothing remembered, nothing held.
    void Forget();

    void BeginFrame() override;

    [[nodiscard]] const LadderRiderSettings& Settings() const { return settings_; }

private:
    struct Memory {
        float at = 0.0f;  // real seconds since the run started
        Side judged = Side::None;
    };
    void Move(Side side, float pushSeconds);
    [[nodiscard]] float NextReaction();

    LadderRiderSettings settings_;
    engine::Random random_;
    Autopilot eyes_;  // judges what is in front of it every frame; the rider acts on it late
    std::deque<Memory> memory_;
    float runningSeconds_ = 0.0f;
    float reaction_ = 0.0f;
    float openingSeconds_ = 0.0f;
    Side openingSide_ = Side::None;
    Side held_ = Side::None;
    float movedAt_ = 0.0f;     // when the finger last moved, real seconds since the run started
    float pushLength_ = 0.0f;  // of the push held now, seconds
    bool opened_ = false;
    ScreenFinger finger_;
};

}  // namespace vexmoor
