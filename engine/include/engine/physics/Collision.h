#pragma once

#include <cassert>
#include <span>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a collision message tells its receiver, from the receiver's point of view. Valid for the
// duration of the OnCollision* call only; keep handles (Ref) to the objects, not the Collision.
class Collision {
public:
    Collision(Collider& thisCollider, Collider& otherCollider, Rigidbody* otherBody, Vector3 relativeVelocity,
              Vector3 impulse, std::span<const ContactPoint> contacts);

    // The collider touched, its rigid body (nullptr when it is static), and the object hit: the
    // other body's object when it has a body, else the other collider's object.
    [[nodiscard]] Collider& GetCollider() const { return *other_; }
    [[nodiscard]] Rigidbody* GetRigidbody() const { return otherBody_; }
    [[nodiscard]] GameObject& GetGameObject() const;
    [[nodiscard]] Transform& GetTransform() const;
    // The receiver's own collider in this pair (one child of a compound body).
    [[nodiscard]] Collider& ThisCollider() const { return *this_; }

    // Contact points of the pair in this step (up to four per collider pair; none on exit).
    [[nodiscard]] std::span<const ContactPoint> Contacts() const { return contacts_; }
    [[nodiscard]] int ContactCount() const { return static_cast<int>(contacts_.size()); }
    // index in [0, ContactCount()).
    [[nodiscard]] const ContactPoint& GetContact(int index) const {
        assert(index >= 0 && index < ContactCount());
        return contacts_[static_cast<std::size_t>(index)];
    }

    // Other body's linear velocity minus the receiver's (m/s), both taken before the step's contact
    // solve, so an impact shows its approach speed. Angular motion is not included.
    [[nodiscard]] Vector3 RelativeVelocity() const { return relativeVelocity_; }
    // Total normal impulse the solver applied to the receiver through this pair in the step (N*s);
    // divide by the step length for the force. Friction is not included; zero on exit.
    [[nodiscard]] Vector3 Impulse() const { return impulse_; }

private:
    Collider* this_;
    Collider* other_;
    Rigidbody* otherBody_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
    std::span<const ContactPoint> contacts_;
};

}  // namespace engine
