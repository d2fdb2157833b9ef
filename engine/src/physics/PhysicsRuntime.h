#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class BulletWorld;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

namespace detail {

// Engine-side state of a live Rigidbody (Rigidbody::Backend()); never copied with the component.
struct BodyRuntime {
    void ClearAccumulated() {
        if (!accumulated) return;  // a body at rest gets none: skip the writes
        force = acceleration = impulse = velocityChange = Vector3::Zero();
        torque = angularAcceleration = angularImpulse = angularVelocityChange = Vector3::Zero();
        accumulated = false;
    }

    BodyRecord* record = nullptr;  // set while the body is in a physics world
    BulletWorld* world = nullptr;
    // Accumulated since the last step, by kind (world axes).
    Vector3 force, acceleration, impulse, velocityChange;
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    bool accumulated = false;           // some of the eight above may be non-zero
    Vector3 velocity, angularVelocity;  // kept while the body is out of the world
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool sleepRequested = false;
};

// Engine-side state of a live Collider (Collider::Backend()).
struct ColliderRuntime {
    ColliderRecord* record = nullptr;  // set while the collider is in a physics world
    BulletWorld* world = nullptr;
};

// Engine-side state of a live HingeJoint (HingeJoint::Backend()).
struct JointRuntime {
    JointRecord* record = nullptr;  // set while the joint is in a physics world
    BulletWorld* world = nullptr;
};

}  // namespace detail
}  // namespace engine
