#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A bucket hanging over the course that drops when the barrel passes: a collider whose object is
// tagged "barrel" entering this object's trigger hands the bucket's body (kinematic until then) to
// the physics, so that it falls under gravity. Repeated entries change nothing.
class BucketFall : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- designer-set
    engine::Ref<engine::Rigidbody> bucket;  // kinematic until released
};

}  // namespace vexmoor
