#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A structure held in place by its body's constraints (every position and rotation frozen) until
// anything touches it: the first contact frees all of them and the structure collapses under its
// own weight and the push that touched it. Its template keeps it clear of the ground, else the
// ground's touch would fell it at once.
class CriticalBuildingLegs : public engine::Component {
public:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Ref<engine::Rigidbody> rb;  // its own body, found on creation
};

}  // namespace vexmoor
