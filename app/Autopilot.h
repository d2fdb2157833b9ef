#pragma once

#include <cstdint>

#include "app/ScreenFinger.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace vexmoor {

// How the autopilot rides.
struct AutopilotSettings {
    float cruiseSpeed = 6.0f;      // units per second along +x it aims for
    float speedGain = 0.04f;       // lean wanted per unit/s of missing speed
    float maxLean = 0.12f;         // largest lean it asks for (rider rotation's x component)
    float leanBand = 0.01f;        // no finger while the lean is this close to the wanted one
    float leanRateGain = 0.05f;    // anticipation: lean change per rad/s of tipping
    std::uint64_t seed = 0;        // for the opening push
    int maxOpeningPushFrames = 0;  // a push of up to this many frames, random side, at the start
    bool steer = true;             // false: only the opening push, then hands off
};

// Plays a level by touch, as a player would: every frame it reads the rider's lean and the
// barrel's speed and puts one finger on the right half of the screen (lean forward), the left half
// (lean back) or none, so that the barrel cruises along the course. A controller, not a
// recording: its touches go through the engine's input like a finger's, so a recorder sees them.
class Autopilot final : public engine::Subsystem {
public:
    explicit Autopilot(AutopilotSettings settings = {});

    // Before the frame's input is read: this frame's finger.
    void BeginFrame() override;

    [[nodiscard]] const AutopilotSettings& Settings() const { return settings_; }

private:
    using Side = ScreenSide;
    [[nodiscard]] Side Decide();

    AutopilotSettings settings_;
    engine::Random random_;
    ScreenFinger finger_;
    int runningFrames_ = 0;
    int openingFrames_ = 0;
    Side openingSide_ = Side::None;
    float lastLean_ = 0.0f;
};

}  // namespace vexmoor
