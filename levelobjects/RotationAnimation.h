#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Spins its object about its own local y axis at rotationSpeed * direction degrees per second of
// game time, whatever the frame rate.
class RotationAnimation : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // --- designer-set
    int rotationSpeed = 0;  // degrees per second
    int direction = 0;      // multiplier of the speed; 0 counts as 1 (made 1 on the first frame)

    // --- every frame
    float rotation = 0.0f;  // degrees turned this frame
};

}  // namespace vexmoor
