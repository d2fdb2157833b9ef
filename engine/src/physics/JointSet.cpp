#include "src/physics/JointSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/debug/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/physics/BulletConvert.h"
#include "src/physics/BulletWorld.h"
#include "src/physics/PhysicsRuntime.h"

namespace engine {

namespace {
// Components hold degrees, Bullet works in radians.
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr float RADIANS_TO_DEGREES = 180.0f / std::numbers::pi_v<float>;

// Bullet's "no limit": a lower bound above the upper one.
constexpr float NO_LIMIT_LOW = 1.0f;
constexpr float NO_LIMIT_HIGH = -1.0f;
}  // namespace

void JointSet::Add(HingeJoint& component, BulletWorld& world) {
    if (component.Backend().record != nullptr) return;
    auto record = std::make_unique<JointRecord>();
    record->component = &component;
    record->order = nextOrder_++;
    component.Backend().record = record.get();
    component.Backend().world = &world;
    joints_.push_back(std::move(record));
}

void JointSet::Remove(HingeJoint& component, BulletWorld& world) {
    JointRecord* record = component.Backend().record;
    if (record == nullptr) return;
    RemoveConstraint(*record, world.Dynamics());
    component.Backend().record = nullptr;
    component.Backend().world = nullptr;
    std::erase_if(joints_, [record](const auto& owned) { return owned.get() == record; });
}

// Leaves the record unbuilt but does not mark it dirty: the caller decides whether it is rebuilt,
// broken or deleted. The body records must still exist, because their joint lists are edited here.
void JointSet::RemoveConstraint(JointRecord& joint, btDiscreteDynamicsWorld& world) {
    if (joint.hinge) {
        // Removal also restores collisions between the two bodies.
        world.removeConstraint(joint.hinge.get());
        // Destroyed only after removeConstraint, as the Bullet world holds a plain pointer to it.
        joint.hinge.reset();
    }
    if (joint.a != nullptr) std::erase(joint.a->joints, &joint);
    if (joint.b != nullptr) std::erase(joint.b->joints, &joint);
    joint.a = joint.b = nullptr;
}

void JointSet::Detach(BodyRecord& body, btDiscreteDynamicsWorld& world) {
    // A copy, because RemoveConstraint erases from body.joints while this loop runs.
    const std::vector<JointRecord*> users = body.joints;
    for (JointRecord* joint : users) {
        RemoveConstraint(*joint, world);
        joint->dirty = true;
    }
}

void JointSet::Invalidate(JointRecord& joint, btDiscreteDynamicsWorld& world) {
    // A broken joint stays out of the world even if its settings change before its component is
    // destroyed.
    if (joint.broken) return;
    RemoveConstraint(joint, world);
    joint.dirty = true;
}

void JointSet::Build(btDiscreteDynamicsWorld& world) {
    for (auto& owned : joints_) {
        JointRecord& joint = *owned;
        if (!joint.dirty || joint.broken) continue;
        HingeJoint& component = *joint.component;
        const Rigidbody* own = component.GetComponent<Rigidbody>();
        BodyRecord* a = own != nullptr ? own->Backend().record : nullptr;
        if (a == nullptr || !a->inWorld) {
            if (!joint.warned && (own == nullptr || !own->IsActiveAndEnabled())) {
                Log::Warning("PHYSICS", "HingeJoint on '" + component.Owner().Name() + "' needs an enabled Rigidbody");
                joint.warned = true;
            }
            continue;
        }
        const Rigidbody* connected = component.ConnectedBody().Get();
        BodyRecord* b = connected != nullptr ? connected->Backend().record : nullptr;
        if (b != nullptr && !b->inWorld) continue;  // wait until the connected body is in

        const Transform& transform = component.GetTransform();
        const btVector3 pivotWorld = ToBullet(transform.TransformPoint(component.Anchor()));
        btVector3 axisWorld = ToBullet(transform.TransformDirection(component.Axis()));
        if (axisWorld.length2() < 1e-12f) axisWorld = btVector3(1, 0, 0);
        axisWorld.normalize();
        const btTransform& frameA = a->body->getCenterOfMassTransform();
        joint.pivotInA = frameA.inverse() * pivotWorld;
        const btVector3 axisInA = frameA.getBasis().transpose() * axisWorld;
        if (b != nullptr) {
            const btTransform& frameB = b->body->getCenterOfMassTransform();
            joint.hinge =
                std::make_unique<btHingeConstraint>(*a->body, *b->body, joint.pivotInA, frameB.inverse() * pivotWorld,
                                                    axisInA, frameB.getBasis().transpose() * axisWorld, false);
        } else {
            joint.hinge = std::make_unique<btHingeConstraint>(*a->body, joint.pivotInA, axisInA, false);
        }
        // Breaking is ours (force and torque apart, in newtons); the solver only reports forces.
        joint.hinge->setJointFeedback(&joint.feedback);
        joint.hinge->enableFeedback(true);
        world.addConstraint(joint.hinge.get(), !component.EnableCollision());
        joint.a = a;
        joint.b = b;
        a->joints.push_back(&joint);
        if (b != nullptr) b->joints.push_back(&joint);
        joint.dirty = false;
        joint.force = joint.torque = Vector3::Zero();
    }
}

// Needs a built hinge, which also guarantees that joint.a is set; Velocity checks this first.
btVector3 JointSet::WorldAxis(const JointRecord& joint) {
    // Bullet keeps the axis as the z axis of the hinge frame in A.
    const btTransform& frame = joint.hinge->getAFrame();
    return joint.a->body->getCenterOfMassTransform().getBasis() * frame.getBasis().getColumn(2);
}

float JointSet::Velocity(const JointRecord& joint) {
    if (!joint.hinge) return 0.0f;
    btVector3 relative = joint.a->body->getAngularVelocity();
    // Without a connected body the other side is the world, which does not turn, so A's own spin
    // is the relative one.
    if (joint.b != nullptr) relative -= joint.b->body->getAngularVelocity();
    return relative.dot(WorldAxis(joint)) * RADIANS_TO_DEGREES;
}

float JointSet::Angle(const JointRecord& joint) {
    if (!joint.hinge) return 0.0f;
    return joint.hinge->getHingeAngle() * RADIANS_TO_DEGREES;
}

void JointSet::BeforeSolve(float dt) {
    for (auto& owned : joints_) {
        JointRecord& joint = *owned;
        if (!joint.hinge) continue;
        const HingeJoint& component = *joint.component;
        // Bullet's hinge sense matches ours (right-hand rule about the axis in A): angles and
        // target speeds pass through unchanged.
        if (component.UseLimits())
            joint.hinge->setLimit(component.Limits().min * DEGREES_TO_RADIANS,
                                  component.Limits().max * DEGREES_TO_RADIANS);
        else
            joint.hinge->setLimit(NO_LIMIT_LOW, NO_LIMIT_HIGH);
        if (!component.UseMotor()) {
            joint.hinge->enableMotor(false);
            continue;
        }
        const JointMotor& motor = component.Motor();
        const float target = motor.targetVelocity * DEGREES_TO_RADIANS;
        bool coast = false;
        if (motor.freeSpin) {
            // Free spin: drive only while slower than the target in its direction, never brake.
            const float speed = Velocity(joint) * DEGREES_TO_RADIANS;
            coast = std::abs(speed) >= std::abs(target) && (target == 0.0f || (speed > 0.0f) == (target > 0.0f));
        }
        // The motor's bound is an impulse per step.
        joint.hinge->enableAngularMotor(!coast, target, std::max(0.0f, motor.force) * dt);
        if (joint.a->body->getActivationState() == ISLAND_SLEEPING && !coast && motor.force > 0.0f)
            joint.a->body->activate(true);
    }
}

void JointSet::CheckBreaks(btDiscreteDynamicsWorld& world) {
    for (auto& owned : joints_) {
        JointRecord& joint = *owned;
        if (!joint.hinge) continue;
        const btRigidBody& bodyA = *joint.a->body;
        const btVector3 force = joint.feedback.m_appliedForceBodyA;
        // The solver reports torque about A's centre of mass; about the anchor, the lever arm of
        // the constraint force drops out and what is left is what the hinge itself transmits.
        const btVector3 lever = bodyA.getCenterOfMassTransform() * joint.pivotInA - bodyA.getCenterOfMassPosition();
        const btVector3 torque = joint.feedback.m_appliedTorqueBodyA - lever.cross(force);
        joint.force = FromBullet(force);
        joint.torque = FromBullet(torque);
        const HingeJoint& component = *joint.component;
        const float forceMagnitude = force.length();
        const float torqueMagnitude = torque.length();
        const bool forceBreaks = forceMagnitude > component.BreakForce();
        if (!forceBreaks && !(torqueMagnitude > component.BreakTorque())) continue;
        RemoveConstraint(joint, world);
        joint.broken = true;
        breaks_.push_back({joint.component, forceBreaks ? forceMagnitude : torqueMagnitude});
    }
}

void JointSet::DeliverBreaks() {
    if (breaks_.empty()) return;
    // The queue is emptied before any callback runs, so breaks_ can change without disturbing this
    // loop.
    const std::vector<Break> breaks = std::move(breaks_);
    breaks_.clear();
    for (const Break& broken : breaks) {
        HingeJoint* joint = broken.joint.Get();
        if (joint == nullptr) continue;
        GameObject& owner = joint->Owner();
        if (owner.ActiveInHierarchy()) {
            // Callbacks may add or destroy components, so the list is copied as Refs and each one
            // is looked up again just before its call.
            std::vector<Ref<Component>> receivers;
            for (const auto& component : owner.Components()) receivers.emplace_back(component.get());
            for (const Ref<Component>& ref : receivers) {
                Component* component = ref.Get();
                if (component == nullptr || component->IsDestroyRequested()) continue;
                World::Call(*component, "OnJointBreak", [&] { component->OnJointBreak(broken.value); });
            }
        }
        // A callback may already have destroyed the joint, hence the second lookup. Joints on an
        // inactive owner get no callback but are destroyed too.
        if (HingeJoint* still = broken.joint.Get()) GameObject::Destroy(*still);
    }
}

void JointSet::Clear(btDiscreteDynamicsWorld& world) {
    for (auto& joint : joints_) {
        RemoveConstraint(*joint, world);
        joint->component->Backend().record = nullptr;
        joint->component->Backend().world = nullptr;
    }
    joints_.clear();
    breaks_.clear();
}

}  // namespace engine
