#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class BulletWorld;
class HingeJoint;
struct BodyRecord;

// A hinge while it is in the world.
struct JointRecord {
    HingeJoint* component = nullptr;
    std::uint64_t order = 0;
    BodyRecord* a = nullptr;  // the joint's own body; nullptr until built
    BodyRecord* b = nullptr;  // the connected body; nullptr: the world
    std::unique_ptr<btHingeConstraint> hinge;
    btJointFeedback feedback;
    btVector3 pivotInA{0, 0, 0};  // in A's centre-of-mass frame
    bool dirty = true;            // (re)build at the next sync
    bool broken = false;          // broke; waits for its component to be destroyed
    bool warned = false;          // "needs a Rigidbody" logged
    Vector3 force;                // last step: constraint force on A (N)
    Vector3 torque;               // last step: constraint torque on A about the anchor (N*m)
};

// The hinges of a BulletWorld: building them on the bodies' centre-of-mass frames, driving motors
// and limits before each solve, and detecting breaks after it.
class JointSet {
public:
    JointSet() = default;
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    void Add(HingeJoint& component, BulletWorld& world);
    void Remove(HingeJoint& component, BulletWorld& world);
    // Takes out the constraints that use `body` (it is about to change or leave); they are rebuilt
    // at the next Build.
    void Detach(BodyRecord& body, btDiscreteDynamicsWorld& world);
    // Anchor, axis or bodies changed: rebuilt at the next Build.
    void Invalidate(JointRecord& joint, btDiscreteDynamicsWorld& world);
    // Builds the joints waiting for it whose bodies are in the world.
    void Build(btDiscreteDynamicsWorld& world);
    // Before the solve of a step of `dt` seconds: limits, motor targets and impulses, free spin.
    void BeforeSolve(float dt);
    // After the solve: reads the constraint forces and takes broken joints out of the world.
    void CheckBreaks(btDiscreteDynamicsWorld& world);
    // OnJointBreak for the joints that broke in the step, then destroys those joint components.
    void DeliverBreaks();
    void Clear(btDiscreteDynamicsWorld& world);

    // Hinge angle in degrees and relative speed in degrees/s, our sign convention.
    [[nodiscard]] static float Angle(const JointRecord& joint);
    [[nodiscard]] static float Velocity(const JointRecord& joint);

private:
    struct Break {
        Ref<HingeJoint> joint;
        float value;  // the force (N) or torque (N*m) that broke it
    };

    void RemoveConstraint(JointRecord& joint, btDiscreteDynamicsWorld& world);
    [[nodiscard]] static btVector3 WorldAxis(const JointRecord& joint);

    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<Break> breaks_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
