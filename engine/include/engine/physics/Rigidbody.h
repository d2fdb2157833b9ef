#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineState.h"

namespace engine {

namespace detail {
struct BodyRuntime;
}

// How AddForce and friends turn their vector into a velocity change at the next step
// (dt = step length, m = mass, I = world inertia tensor).
enum class ForceMode {
    Force,           // newtons, continuous: dv = F*dt/m (torque: dw = I^-1*tau*dt)
    Acceleration,    // m/s^2, continuous, mass ignored: dv = a*dt
    Impulse,         // N*s, instant: dv = J/m (angular: dw = I^-1*L)
    VelocityChange,  // m/s, instant, mass ignored: dv as given
};

// Axes a body may not move along or turn about. Position flags are world axes; rotation flags
// are the body's own (local) axes. Combine with |.
enum RigidbodyConstraints : int {
    FREEZE_NONE = 0,
    FREEZE_POSITION_X = 1 << 1,
    FREEZE_POSITION_Y = 1 << 2,
    FREEZE_POSITION_Z = 1 << 3,
    FREEZE_ROTATION_X = 1 << 4,
    FREEZE_ROTATION_Y = 1 << 5,
    FREEZE_ROTATION_Z = 1 << 6,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

// Puts its object under the physics simulation. The colliders of the object and of its
// descendants (down to the next Rigidbody) form the body's shape; without colliders it still
// moves, with the inertia of a 1 m cube. Dynamic bodies are moved by gravity, forces, contacts
// and joints; kinematic ones only by MovePosition/MoveRotation (or by setting the transform, which
// teleports), and push dynamic bodies they touch.
//
// Per step, before contacts and joints are solved: v += (gravity + accumulated changes);
// v *= max(0, 1 - drag*dt); w *= max(0, 1 - angularDrag*dt); |w| capped at the maximum angular
// velocity; frozen axes zeroed. The transform is written after every step; moving the transform
// from game code teleports the body at the next step.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyRequested() override;

    // --- mass and damping
    [[nodiscard]] float Mass() const { return mass_; }  // kg, > 0 (default 1)
    void SetMass(float kilograms);
    [[nodiscard]] float Drag() const { return drag_; }  // 1/s, >= 0 (default 0)
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return angularDrag_; }  // 1/s, >= 0 (default 0.05)
    void SetAngularDrag(float angularDrag);
    [[nodiscard]] bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    [[nodiscard]] bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    [[nodiscard]] int Constraints() const { return constraints_; }  // RigidbodyConstraints flags
    void SetConstraints(int constraints);
    // rad/s, > 0: the project default (PhysicsSettings) unless set on this body.
    [[nodiscard]] float MaxAngularVelocity() const;
    void SetMaxAngularVelocity(float radiansPerSecond);
    // Mass-normalised kinetic energy (m^2/s^2) below which the body may fall asleep; the project
    // default unless set on this body.
    [[nodiscard]] float SleepThreshold() const;
    void SetSleepThreshold(float threshold);

    // --- centre of mass and inertia
    // Local point (metres, in the object's rotated frame, scale not applied) about which the body
    // turns. Computed from the colliders' volumes unless set; setting it persists until reset.
    [[nodiscard]] Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 localPoint);
    void ResetCenterOfMass();
    [[nodiscard]] bool IsCenterOfMassAutomatic() const { return automaticCenterOfMass_; }
    [[nodiscard]] Vector3 WorldCenterOfMass() const;
    // Diagonal of the inertia tensor about the centre of mass, in the object's axes (kg*m^2).
    // Computed from the colliders unless set; a set value persists until reset.
    [[nodiscard]] Vector3 InertiaTensor() const;
    void SetInertiaTensor(Vector3 diagonal);
    void ResetInertiaTensor();
    [[nodiscard]] bool IsInertiaTensorAutomatic() const { return automaticInertiaTensor_; }

    // --- velocity (world space); writes take effect at once and wake the body
    [[nodiscard]] Vector3 Velocity() const;  // m/s
    void SetVelocity(Vector3 velocity);
    [[nodiscard]] Vector3 AngularVelocity() const;  // rad/s about world axes
    void SetAngularVelocity(Vector3 angularVelocity);
    // Velocity of a world point moving with the body (m/s).
    [[nodiscard]] Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // --- forces: accumulated and applied at the next physics step, then cleared. Reading the
    // velocity right after a call still gives the old value. No effect on kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);          // world axes
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);  // the body's axes
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);        // world axes, N*m
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // `force` (world) acting at world point `position`: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // --- placement
    [[nodiscard]] Vector3 Position() const;  // the object's world position
    [[nodiscard]] Quaternion Rotation() const;
    // Kinematic bodies: become this pose at the next step, moving (and pushing) through the space
    // between. Dynamic bodies: teleport there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // --- sleeping
    [[nodiscard]] bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The physics backend's state of this body: opaque outside the engine.
    [[nodiscard]] detail::BodyRuntime& Backend() const { return *runtime_; }

private:
    VEX_REFLECT_FRIEND(Rigidbody);

    void Changed();  // shape, mass or kind changed: the world rebuilds the body before the next step
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = FREEZE_NONE;
    float maxAngularVelocity_ = -1.0f;  // negative: the project default
    float sleepThreshold_ = -1.0f;      // negative: the project default
    bool automaticCenterOfMass_ = true;
    Vector3 centerOfMass_;
    bool automaticInertiaTensor_ = true;
    Vector3 inertiaTensor_{1.0f, 1.0f, 1.0f};
    detail::EngineState<detail::BodyRuntime> runtime_;
};

}  // namespace engine
