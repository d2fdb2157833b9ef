#include "engine/physics/HingeJoint.h"

#include "src/physics/BulletWorld.h"
#include "src/physics/PhysicsRuntime.h"
#include "src/physics/PhysicsWorld.h"
#include "src/scene/EngineState.h"

namespace engine {

VEX_REGISTER(HingeJoint) {
    type.Field("connectedBody", &HingeJoint::connectedBody_)
        .Field("anchor", &HingeJoint::anchor_)
        .Field("axis", &HingeJoint::axis_)
        .Field("enableCollision", &HingeJoint::enableCollision_)
        .Field("useLimits", &HingeJoint::useLimits_)
        .Field("limits", &HingeJoint::limits_)
        .Field("useMotor", &HingeJoint::useMotor_)
        .Field("motor", &HingeJoint::motor_)
        .Field("breakForce", &HingeJoint::breakForce_)
        .Field("breakTorque", &HingeJoint::breakTorque_);
}

template class detail::EngineState<detail::JointRuntime>;

HingeJoint::HingeJoint(const HingeJoint& other) = default;

HingeJoint::~HingeJoint() {
    if (runtime_->world != nullptr) runtime_->world->RemoveJoint(*this);
}

void HingeJoint::OnEnable() {
    PhysicsWorld::Current().Internal().AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (runtime_->world != nullptr) runtime_->world->RemoveJoint(*this);
}

void HingeJoint::OnDestroyRequested() {
    if (runtime_->world != nullptr) runtime_->world->RemoveJoint(*this);
}

void HingeJoint::Changed() {
    if (runtime_->world != nullptr) runtime_->world->JointChanged(*runtime_->record);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_.Reset(body);
    Changed();
}

void HingeJoint::SetAnchor(Vector3 anchor) {
    anchor_ = anchor;
    Changed();
}

void HingeJoint::SetAxis(Vector3 axis) {
    axis_ = axis;
    Changed();
}

void HingeJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

float HingeJoint::Angle() const {
    return runtime_->record != nullptr ? JointSet::Angle(*runtime_->record) : 0.0f;
}

float HingeJoint::Velocity() const {
    return runtime_->record != nullptr ? JointSet::Velocity(*runtime_->record) : 0.0f;
}

Vector3 HingeJoint::CurrentForce() const {
    return runtime_->record != nullptr ? runtime_->record->force : Vector3::Zero();
}

Vector3 HingeJoint::CurrentTorque() const {
    return runtime_->record != nullptr ? runtime_->record->torque : Vector3::Zero();
}

bool HingeJoint::IsActive() const {
    return runtime_->record != nullptr && runtime_->record->hinge != nullptr;
}

}  // namespace engine
