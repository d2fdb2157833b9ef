#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace vexmoor {

class MyGameManager;

// What lies ahead of the barrel along +x, as a player sees it on screen: the ground and the gaps
// in it, a wall, and the bodies that move, with their places and speeds.
struct CourseAhead {
    bool gap = false;
    float gapStart = 0.0f;   // metres from the barrel's centre to where the ground drops away
    float gapLength = 0.0f;  // metres to the ground beyond it (the rest of the view when none)
    bool wall = false;
    float wallDistance = 0.0f;  // metres from the barrel's front to the wall's face
    float wallRise = 0.0f;      // metres from the barrel's bottom to the wall's top
    // A moving body in the barrel's path when the barrel gets there at its speed.
    bool blocked = false;
    float blockedDistance = 0.0f;  // metres from the barrel's front to where it will be
};

// Looks along the course ahead of the player's barrel through physics queries against the live
// world (rays down for the ground, a level ray for a wall, a box for the bodies ahead), skipping
// the player's own colliders and every trigger. It reads what a player sees, never a level's
// hints.
//
// Queries bring the physics world's bounds up to date, which reorders its bookkeeping a little:
// a run that queries and one that does not part in the last bits. So that a recording replays
// exactly, every level run has one shared view that looks every running frame whoever steers
// (LevelRun adds it before any controller); controllers read it rather than query themselves.
class CourseView final : public engine::Subsystem {
public:
    // Looks `lookDistance` metres ahead, every `everyFrames` running frames (a player's eyes take
    // in the course a few times a second; what was seen stands in between).
    explicit CourseView(float lookDistance = 12.0f, int everyFrames = 4)
        : lookDistance_(lookDistance), everyFrames_(everyFrames < 1 ? 1 : everyFrames) {}
    ~CourseView() override;
    CourseView(const CourseView&) = delete;
    CourseView& operator=(const CourseView&) = delete;

    // Makes this view the shared one (Shared()) until it is destroyed or another is shared.
    void Share();
    // The view a level run shares; none outside one.
    [[nodiscard]] static const CourseView* Shared();

    // Before the frame's controllers: looks ahead of the player in play while the run is on, every
    // so many frames.
    void BeginFrame() override;

    // Looks ahead of the barrel of `manager`'s player at the barrel's `speed` (units/s along +x);
    // false (and nothing seen) without a running level or a barrel.
    bool LookAtPlayer(const MyGameManager& manager, float speed);
    // What lies ahead of `barrel` (its centre; `radius` its reach), ignoring the colliders under
    // `player`. Bodies' speeds come from where they were at the last look and the game time since.
    [[nodiscard]] CourseAhead Look(const engine::GameObject& player, engine::Vector3 barrel, float radius, float speed);

    [[nodiscard]] bool Seeing() const { return seeing_; }
    [[nodiscard]] const CourseAhead& Ahead() const { return ahead_; }

private:
    struct Seen {
        const engine::Rigidbody* body;
        engine::Vector3 position;
    };

    float lookDistance_;
    int everyFrames_;
    int runningFrames_ = 0;     // of the run in play, for BeginFrame's looks
    double lastLookAt_ = -1.0;  // game seconds of the last look; < 0 before the first
    bool seeing_ = false;
    CourseAhead ahead_;
    std::vector<Seen> bodies_;  // where the bodies ahead were at the last look
};

// The barrel of the player in play (tagged "barrel" under it), or none.
[[nodiscard]] const engine::GameObject* FindBarrel(const MyGameManager& manager);

}  // namespace vexmoor
