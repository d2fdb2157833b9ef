#pragma once

#include <cstdint>
#include <vector>

#include "app/CourseView.h"
#include "app/ScreenFinger.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace vexmoor {

class MyGameManager;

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
    // Looking ahead, metres and units per second:
    bool lookAhead = true;        // false: it rides by the lean and the speed alone, even with a view
    float lookDistance = 12.0f;   // how far along the course it looks
    float easyGap = 2.5f;         // a gap this long or shorter is crossed at the cruise speed
    float gapSpeedGain = 1.2f;    // speed wanted per metre of gap beyond the easy one
    float maxCruiseSpeed = 9.5f;  // no faster than this, whatever lies ahead
    float climbableStep = 0.35f;  // a rise up to this high is rolled over, not a wall
    float holdBackMargin = 1.5f;  // it stops this far before something that blocks the way
};

// Plays a level by touch, as a player would: every frame it reads the rider's lean and the
// barrel's speed and puts one finger on the right half of the screen (lean forward), the left half
// (lean back) or none, so that the barrel cruises along the course. It looks ahead as a player
// would, through the run's shared CourseView (the ground, gaps, walls and moving bodies on the
// course in front, their places and speeds; never a level's own hints): it speeds up for a wide
// gap and holds back before what blocks the way until it clears. Where no view is shared (a scene
// played without a level run or a window's view) it rides by the lean and the speed alone. A
// controller, not a recording: its touches go through the engine's input like a finger's, so a
// recorder sees them.
class Autopilot final : public engine::Subsystem {
public:
    using Side = ScreenSide;

    explicit Autopilot(AutopilotSettings settings = {});

    // Before the frame's input is read: this frame's finger.
    void BeginFrame() override;

    // This frame's side, from the world as it stands (outside a running level: none). Called once
    // per frame (it keeps the lean's rate and the running time), by BeginFrame or by a controller
    // that rides on it.
    [[nodiscard]] Side Decide();

    // What lies ahead of `barrel` (its centre; `radius` its reach), ignoring the player's own
    // colliders under `player`. Bodies' speeds come from where they were at the last look.
    [[nodiscard]] CourseAhead Look(const engine::GameObject& player, engine::Vector3 barrel, float radius, float speed);

    [[nodiscard]] const AutopilotSettings& Settings() const { return settings_; }
    // The cruise speed may change between frames (a search trying a faster or slower ride).
    void SetCruiseSpeed(float speed) { settings_.cruiseSpeed = speed; }
    // The cruise speed after the last look ahead.
    [[nodiscard]] float WantedSpeed() const { return wantedSpeed_; }
    [[nodiscard]] const CourseAhead& Ahead() const { return ahead_; }

private:
    [[nodiscard]] float CruiseFor(const CourseAhead& ahead, float speed) const;

    AutopilotSettings settings_;
    engine::Random random_;
    ScreenFinger finger_;
    int runningFrames_ = 0;
    int openingFrames_ = 0;
    Side openingSide_ = Side::None;
    float lastLean_ = 0.0f;
    float wantedSpeed_ = 0.0f;
    CourseAhead ahead_;
};

}  // namespace vexmoor
