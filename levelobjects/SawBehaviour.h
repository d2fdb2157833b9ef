#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// A sliding saw: from its first frame this object travels from its rest place (local zero) to
// `positionZ` along its parent's z and back, for ever, while its first child, the blade, spins
// about `axis` by `add` degrees every `time` seconds. The saw's body (a kinematic one, on this
// object) is moved through the physics, so it pushes what it meets.
class SawBehaviour : public engine::Component {
public:
    void Start() override;

    // --- designer-set
    float positionZ = 3.0f;                  // travel along the local z axis (parent units)
    float TimeToMove = 1.5f;                 // seconds of one travel, > 0
    engine::Vector3 axis{0.0f, 0.0f, 1.0f};  // the blade's spin axis, in its own space
    float add = 360.0f;                      // degrees of blade rotation per spin period
    float time = 0.5f;                       // seconds of the spin period, > 0
};

}  // namespace vexmoor
