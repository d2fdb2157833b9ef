#pragma once

#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A prop that breaks when hit hard enough. The impact force of a contact is the length of its
// impulse over the physics step; above `Force`, the first time only, this object is destroyed and
// a copy of DestroyedObject, the prepared broken version, is spawned at its world position and
// rotation under the same parent. Every body of the broken copy starts with the velocity the whole
// had at its own place (the whole's linear velocity plus its spin), so the pieces carry on with the
// whole's momentum when their masses add up to the whole's.
class Destroy3DObject : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- designer-set
    engine::Ref<engine::GameObject> DestroyedObject;  // the broken version's template
    float Force = 0.0f;                               // N: the impact force needed to break

    // --- code
    bool isDestroyed = false;  // broken; two hard hits in one step break it once
};

}  // namespace vexmoor
