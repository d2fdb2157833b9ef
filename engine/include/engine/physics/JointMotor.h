#pragma once

#include "engine/assets/FieldTraits.h"

namespace engine {

// A hinge motor: drives the hinge's relative angular speed towards targetVelocity with at most
// `force` of torque.
struct JointMotor {
    VEX_RECORD;
    float targetVelocity = 0.0f;  // degrees/s, right-hand rule about the hinge axis
    float force = 0.0f;           // N*m, >= 0: the largest torque the motor applies
    bool freeSpin = false;        // only accelerates, never brakes a hinge already turning faster
};

}  // namespace engine
