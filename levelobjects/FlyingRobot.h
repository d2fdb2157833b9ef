#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// A flying robot patrolling to and fro: from where it starts, `Postion` units along its parent's
// x (Horizontal) or y (Vertical) and back, `Time` seconds each way, for ever. A `position` other
// than zero places it there (world) first; zero keeps where it was placed and records that.
class FlyingRobot : public engine::Component {
public:
    // The axis of the patrol.
    enum class Direction : int {
        Vertical = 0,
        Horizontal = 1,
    };

    void Start() override;

    // --- designer-set
    Direction _Direction = Direction::Horizontal;
    float Postion = 3.0f;      // patrol offset from the start (parent units)
    float Time = 2.0f;         // seconds of one way, > 0
    engine::Vector3 position;  // world start; zero: where the robot was placed
};

}  // namespace vexmoor
