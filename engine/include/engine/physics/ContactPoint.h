#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One contact point of a collision, seen from the receiver's side.
struct ContactPoint {
    Vector3 point;                      // world position, metres (on the other collider's surface)
    Vector3 normal;                     // unit world normal, pointing from the other collider towards this one
    float separation = 0.0f;            // metres; negative when the shapes overlap
    Collider* thisCollider = nullptr;   // the receiver's collider (tells which child of a compound)
    Collider* otherCollider = nullptr;  // the collider touched
};

}  // namespace engine
