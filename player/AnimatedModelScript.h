#pragma once

#include "core/BoolReference.h"
#include "core/FloatReference.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Collision;
class Rigidbody;
}  // namespace engine

namespace vexmoor {

class Health;
class MyGameManager;

// The skeleton rider standing on the barrel: the body the player steers by touch. One finger on
// the right half of the screen pushes it forward, on the left half backward; idle, it is steadied
// according to the difficulty (or the brake). Its lean turns the barrel; its running animation
// follows the barrel's speed. Its contacts go to the scene's health component, which turns them
// into damage.
class AnimatedModelScript : public engine::Component {
public:
    AnimatedModelScript() = default;
    AnimatedModelScript(const AnimatedModelScript& other);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // Event responses.
    void RemoveConstraints();  // the start: the rider may slide along the course
    void OnCameraAnimated();   // the camera arrived: the running animation's first speed

    // --- designer-set
    float SkeletonAngularSpeed = 0.0f;     // the base push of a steering step
    float SkeletonMaxAnuglarSpeed = 0.0f;  // radians per second
    engine::Vector3 CenterOfMass;          // in the body's local frame
    FloatReference BarrelSpeed;
    FloatReference _Difficutly;
    BoolReference IsBreakPressed;

    // --- first frame
    engine::Ref<Health> _Health;
    engine::Ref<MyGameManager> gameManager;
    engine::Ref<engine::Rigidbody> SkeletonRB;
    engine::Ref<engine::Animator> skeletonAnimator;
    float screenCenterX = 0.0f;  // pixels

    // --- run state
    engine::Vector3 moveDirection;  // the steering direction from touch; zero when not steering
    engine::Touch firstTouch;
    float force = 0.0f;    // the strength of the last push
    int frameCounter = 0;  // steering steps since creation

private:
    void SetRunAnimationSpeed();
};

}  // namespace vexmoor
