#pragma once

#include "core/BoolReference.h"
#include "core/FloatReference.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
class Rigidbody;
}  // namespace engine

namespace vexmoor {

class Health;
class MyGameManager;

// The skeleton rider standing on the barrel: the body the player steers by touch. Its contacts
// go to the scene's health component, which turns them into damage.
class AnimatedModelScript : public engine::Component {
public:
    AnimatedModelScript() = default;
    AnimatedModelScript(const AnimatedModelScript& other) = default;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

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
};

}  // namespace vexmoor
