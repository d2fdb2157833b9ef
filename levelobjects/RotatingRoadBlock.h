#pragma once

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
}

namespace vexmoor {

// A road block swung by a hinge motor: each time it strikes the road (an object tagged "Road")
// the motor's target velocity is reversed half a second later, so that the block sweeps to and
// fro between the road on either side. Sits on the block's own body, which receives its contacts.
class RotatingRoadBlock : public engine::Component {
public:
    static constexpr float REVERSE_DELAY = 0.5f;  // seconds from the strike to the reversal

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Scheduled REVERSE_DELAY after a strike: the motor turns the other way, force and free spin kept.
    void InverseRotation();

    // --- designer-set
    engine::Ref<engine::Rigidbody> Rb;  // the turning block; carries the hinge joint with its motor

    bool isInversing = false;  // a reversal is pending
    engine::Ref<engine::HingeJoint> hinge;

private:
    bool ready_ = false;
};

}  // namespace vexmoor
