#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {

class BulletWorld;
class PhysicsSettings;

// The engine's rigid-body world. One per engine, created by the first rigid body, collider, joint
// or query (through Current()) and owned by the engine, which destroys it after the live world.
//
// Each physics step of the frame loop (after every FixedUpdate) it brings in what game code
// changed since the last step (new, removed or moved colliders and bodies, forces), simulates one
// step of exactly the step length, writes body poses back to their transforms, and delivers the
// step's messages: trigger messages, then collision messages, then joint breaks, each in a stable
// order. The same inputs give the same results.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, created on first use (asserts that an engine runs).
    [[nodiscard]] static PhysicsWorld& Current();
    // The running engine's world, or nullptr when there is no engine or no world yet.
    [[nodiscard]] static PhysicsWorld* Find();

    // One step of `stepSeconds` (> 0) of game time; called by the frame loop.
    void FixedStep(float stepSeconds) override;

    // m/s^2; starts as PhysicsSettings::gravity.
    [[nodiscard]] Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // The settings in force: the project's asset when present, else the defaults.
    [[nodiscard]] const PhysicsSettings& Settings() const;
    // Replaces the settings in force (gravity included); bodies that follow the project defaults
    // pick the new values up at the next step.
    void ApplySettings(const PhysicsSettings& settings);

    // Physics steps simulated so far.
    [[nodiscard]] std::int64_t StepCount() const;

    // The implementation, for the physics components (its type is private to the engine).
    [[nodiscard]] BulletWorld& Internal() { return *bullet_; }

private:
    std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace engine
