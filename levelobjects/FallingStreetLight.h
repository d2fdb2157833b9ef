#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A street light that topples when the barrel passes: the first time a collider tagged "barrel"
// enters this object's trigger, the pole's body (kinematic until then) is handed to the physics
// and given a torque impulse of `force` about its own x axis. Later entries change nothing.
class FallingStreetLight : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- designer-set
    engine::Ref<engine::Rigidbody> rb;  // the pole, kinematic until released
    float force = 0.0f;                 // N*m*s about the pole's local x; negative tips the top towards -z

    // --- code
    bool isEntered = false;  // released, for good
};

}  // namespace vexmoor
