#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace vexmoor {

// A parking gate whose arm an animator raises and lowers: the first time the barrel enters the
// gate's trigger the animator is switched off, and the arm stays for good in the pose it had, up
// or down. Sits on the object of the trigger.
class ParkingGate : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- designer-set
    engine::Ref<engine::Animator> Animator;  // drives the arm

private:
    bool ready_ = false;
};

}  // namespace vexmoor
