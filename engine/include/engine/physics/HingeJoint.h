#pragma once

#include <limits>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineState.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace detail {
struct JointRuntime;
}

// Lets its object's Rigidbody turn about one axis through an anchor, relative to the connected
// body, or to the world when there is none. Anchor and axis are in the object's local space and
// fixed when the joint is created (at the next step after it is enabled); angles are measured
// from that pose. The two bodies do not collide with each other unless enableCollision.
//
// When the constraint force of a step exceeds breakForce (or its torque about the anchor exceeds
// breakTorque), the joint breaks: OnJointBreak(force) goes to the components of its object, then
// the joint component is destroyed.
class HingeJoint final : public Component {
public:
    static constexpr float INFINITE_STRENGTH = std::numeric_limits<float>::infinity();

    HingeJoint() = default;
    HingeJoint(const HingeJoint& other);
    ~HingeJoint() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyRequested() override;

    // The body at the other end; none: the world.
    [[nodiscard]] const Ref<Rigidbody>& ConnectedBody() const { return connectedBody_; }
    void SetConnectedBody(Rigidbody* body);
    [[nodiscard]] const Vector3& Anchor() const { return anchor_; }  // local point (default origin)
    void SetAnchor(Vector3 anchor);
    [[nodiscard]] const Vector3& Axis() const { return axis_; }  // local direction (default +x)
    void SetAxis(Vector3 axis);
    [[nodiscard]] bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    [[nodiscard]] bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use) { useLimits_ = use; }
    [[nodiscard]] const JointLimits& Limits() const { return limits_; }
    void SetLimits(const JointLimits& limits) { limits_ = limits; }
    [[nodiscard]] bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool use) { useMotor_ = use; }
    [[nodiscard]] const JointMotor& Motor() const { return motor_; }
    void SetMotor(const JointMotor& motor) { motor_ = motor; }

    // Newtons and N*m, > 0; infinite by default (never breaks).
    [[nodiscard]] float BreakForce() const { return breakForce_; }
    void SetBreakForce(float force) { breakForce_ = force; }
    [[nodiscard]] float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque) { breakTorque_ = torque; }

    // Current angle in degrees, [-180, 180], from the creation pose; 0 before the joint exists.
    [[nodiscard]] float Angle() const;
    // Relative angular speed about the axis, degrees/s (right-hand rule about the world axis).
    [[nodiscard]] float Velocity() const;
    // Constraint force (N) and torque about the anchor (N*m) on this object's body in the last step.
    [[nodiscard]] Vector3 CurrentForce() const;
    [[nodiscard]] Vector3 CurrentTorque() const;
    // Whether the joint currently constrains its body (false before the first step and after a break).
    [[nodiscard]] bool IsActive() const;

    // The physics backend's state of this joint: opaque outside the engine.
    [[nodiscard]] detail::JointRuntime& Backend() const { return *runtime_; }

private:
    VEX_REFLECT_FRIEND(HingeJoint);

    void Changed();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
    float breakForce_ = INFINITE_STRENGTH;
    float breakTorque_ = INFINITE_STRENGTH;
    detail::EngineState<detail::JointRuntime> runtime_;
};

}  // namespace engine
