#pragma once

#include "core/FloatVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace vexmoor {

class MyGameManager;

// Turns the rider's lean into barrel spin: the player only ever pushes the rider, and the barrel
// follows through a torque proportional to how far the rider leans. Also publishes the barrel's
// speed for the animation, camera and ambience, and brings everything to rest at the finish.
// Lives on the player, next to the barrel and the rider it refers to.
class PlayerMovementScript : public engine::Component {
public:
    PlayerMovementScript() = default;
    PlayerMovementScript(const PlayerMovementScript& other) = default;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The start event's response: lets the rider fall onto the barrel and the barrel roll.
    // Ignored while the component is disabled.
    void GameRunning();

    // --- designer-set
    engine::Ref<engine::GameObject> Skeleton;       // the rider
    engine::Ref<engine::GameObject> barrelObject;   // the barrel
    int BarrelMaxSpeed = 0;                         // rad/s, the barrel's spin limit once the run starts
    int BarrelAcceleration = 0;                     // rad/s^2 of barrel spin per unit of lean
    engine::Ref<FloatVariable> BarrelSpeed;         // m/s along x, written every frame
    engine::Ref<FloatVariable> BarrelAngularSpeed;  // rad/s about z, written every frame

    // --- first frame
    engine::Ref<engine::Rigidbody> SkeletonRB;
    engine::Ref<engine::Rigidbody> barrelRB;
    engine::Ref<MyGameManager> gameManager;

    // The signed lean applied in the last running physics step: |q| with the rider level with or
    // ahead of the barrel, -|q| behind it (q: x of the rider's rotation quaternion).
    float rotationAngle = 0.0f;

private:
    void BringToRestUpright();
};

}  // namespace vexmoor
