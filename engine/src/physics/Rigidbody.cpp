#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/physics/BulletConvert.h"
#include "src/physics/BulletWorld.h"
#include "src/physics/PhysicsRuntime.h"
#include "src/physics/PhysicsWorld.h"
#include "src/scene/EngineState.h"

namespace engine {

template class detail::EngineState<detail::BodyRuntime>;

namespace {
// Bullet reads a mass of zero as a static body, so SetMass raises 0 or a negative mass to this
// floor.
constexpr float MIN_MASS = 1e-7f;  // kg
constexpr float MAX_MASS = 1e9f;

// Adds the value to the one sum its mode selects and leaves the other three alone. They stay apart
// because their units differ: force needs mass and time to become a velocity, an impulse needs
// mass only. Two Force calls with (1, 0, 0) leave a force of (2, 0, 0).
void Accumulate(Vector3 value, ForceMode mode, Vector3& force, Vector3& acceleration, Vector3& impulse,
                Vector3& velocityChange) {
    switch (mode) {
        case ForceMode::Force:
            force += value;
            break;
        case ForceMode::Acceleration:
            acceleration += value;
            break;
        case ForceMode::Impulse:
            impulse += value;
            break;
        case ForceMode::VelocityChange:
            velocityChange += value;
            break;
    }
}
}  // namespace

// Only settings are registered. Velocities and gathered forces live in runtime_ and are not among
// these fields.
VEX_REGISTER(Rigidbody) {
    type.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Field("sleepThreshold", &Rigidbody::sleepThreshold_)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_)
        .Field("automaticInertiaTensor", &Rigidbody::automaticInertiaTensor_)
        .Field("inertiaTensor", &Rigidbody::inertiaTensor_)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() {
    if (runtime_->world != nullptr) runtime_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Internal().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (runtime_->world != nullptr) runtime_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroyRequested() {
    if (runtime_->world != nullptr) runtime_->world->RemoveBody(*this);
}

void Rigidbody::Changed() {
    if (runtime_->world != nullptr) runtime_->world->BodyChanged(*runtime_->record, false);
}

void Rigidbody::Wake() {
    if (runtime_->record == nullptr || !runtime_->record->body) return;
    runtime_->record->body->activate(true);
    runtime_->world->BodyWoken();
}

// --- mass and damping

void Rigidbody::SetMass(float kilograms) {
    mass_ = std::clamp(kilograms, MIN_MASS, MAX_MASS);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.0f, angularDrag);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    // A sleeping body is not simulated, so without waking it would hang where it is after gravity
    // is switched on.
    Wake();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    if (runtime_->world != nullptr) runtime_->world->BodyChanged(*runtime_->record, true);
}

void Rigidbody::SetConstraints(int constraints) {
    // Bits outside FREEZE_ALL are dropped, so stray flags never reach the stored mask.
    constraints_ = constraints & FREEZE_ALL;
    Changed();
}

float Rigidbody::MaxAngularVelocity() const {
    if (maxAngularVelocity_ > 0.0f) return maxAngularVelocity_;
    if (runtime_->world != nullptr) return runtime_->world->Settings().defaultMaxAngularSpeed;
    if (PhysicsWorld* world = PhysicsWorld::Find()) return world->Settings().defaultMaxAngularSpeed;
    return PhysicsSettings{}.defaultMaxAngularSpeed;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // The floor keeps a set value positive, since MaxAngularVelocity reads 0 as unset: passing 0
    // stores 1e-6.
    maxAngularVelocity_ = std::max(1e-6f, radiansPerSecond);
}

float Rigidbody::SleepThreshold() const {
    if (sleepThreshold_ >= 0.0f) return sleepThreshold_;
    if (runtime_->world != nullptr) return runtime_->world->Settings().sleepThreshold;
    if (PhysicsWorld* world = PhysicsWorld::Find()) return world->Settings().sleepThreshold;
    return PhysicsSettings{}.sleepThreshold;
}

void Rigidbody::SetSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(0.0f, threshold);
    Changed();
}

// --- centre of mass and inertia

Vector3 Rigidbody::CenterOfMass() const {
    if (!automaticCenterOfMass_) return centerOfMass_;
    if (runtime_->record != nullptr && runtime_->record->inWorld) return runtime_->record->com;
    return Vector3::Zero();
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = localPoint;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    Changed();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform& transform = GetTransform();
    // Scale is not applied, so the local point is already in world-sized units.
    return transform.Position() + transform.Rotation() * CenterOfMass();
}

Vector3 Rigidbody::InertiaTensor() const {
    if (!automaticInertiaTensor_) return inertiaTensor_;
    if (runtime_->record != nullptr && runtime_->record->inWorld) return runtime_->record->inertia;
    return Vector3::One() * (mass_ / 6.0f);
}

void Rigidbody::SetInertiaTensor(Vector3 diagonal) {
    automaticInertiaTensor_ = false;
    inertiaTensor_ = Vector3::Max(diagonal, Vector3::Zero());
    Changed();
}

void Rigidbody::ResetInertiaTensor() {
    automaticInertiaTensor_ = true;
    Changed();
}

// --- velocity

Vector3 Rigidbody::Velocity() const {
    if (runtime_->record != nullptr && runtime_->record->body)
        return FromBullet(runtime_->record->body->getLinearVelocity());
    return runtime_->velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    runtime_->velocity = velocity;
    if (runtime_->record != nullptr && runtime_->record->body && !isKinematic_) {
        runtime_->record->body->setLinearVelocity(ToBullet(velocity));
        Wake();
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (runtime_->record != nullptr && runtime_->record->body)
        return FromBullet(runtime_->record->body->getAngularVelocity());
    return runtime_->angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    runtime_->angularVelocity = angularVelocity;
    if (runtime_->record != nullptr && runtime_->record->body && !isKinematic_) {
        runtime_->record->body->setAngularVelocity(ToBullet(angularVelocity));
        Wake();
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Adds the spin's share, angular velocity cross arm. At rest but spinning at (0, 0, 2), a
    // point 3 m along x from the centre moves at (0, 6, 0).
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// --- forces

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    Accumulate(force, mode, runtime_->force, runtime_->acceleration, runtime_->impulse, runtime_->velocityChange);
    runtime_->accumulated = true;
    if (runtime_->record != nullptr) runtime_->record->requests = true;
    Wake();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    Accumulate(torque, mode, runtime_->torque, runtime_->angularAcceleration, runtime_->angularImpulse,
               runtime_->angularVelocityChange);
    runtime_->accumulated = true;
    if (runtime_->record != nullptr) runtime_->record->requests = true;
    Wake();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The arm runs from the centre of mass, so a force through it adds no torque. A force of (0,
    // 10, 0) applied 2 m along x gives a torque of (0, 0, 20).
    AddTorque(Vector3::Cross(position - WorldCenterOfMass(), force), mode);
}

// --- placement

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::MovePosition(Vector3 position) {
    runtime_->hasMovePosition = true;
    if (runtime_->record != nullptr) runtime_->record->requests = true;
    runtime_->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    runtime_->hasMoveRotation = true;
    if (runtime_->record != nullptr) runtime_->record->requests = true;
    runtime_->moveRotation = rotation;
}

// --- sleeping

bool Rigidbody::IsSleeping() const {
    return runtime_->record != nullptr && runtime_->record->body && runtime_->record->inWorld &&
           runtime_->record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (runtime_->record == nullptr || !runtime_->record->body || isKinematic_) return;
    btRigidBody& body = *runtime_->record->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    Wake();
}

}  // namespace engine
