#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// A buzzer bobbing up and down on the world vertical: every frame it stands at its first-frame
// position plus sin(game time) * factor, a bob of `factor` units each way with a period of 2 pi
// seconds. A kinematic body on this object is moved through the physics.
class MoveBuzzer : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // --- designer-set
    int factor = 1;  // the bob's amplitude (world units)

    engine::Vector3 startingPos;  // world, from the first frame
};

}  // namespace vexmoor
