/*
 * Describes one contact from the receiving collider's side. It keeps the addresses of both
 * colliders, so it must not outlive them.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collision::Collision(Collider& thisCollider, Collider& otherCollider, Rigidbody* otherBody, Vector3 relativeVelocity,
                     Vector3 impulse, std::span<const ContactPoint> contacts)
    : this_(&thisCollider),
      other_(&otherCollider),
      otherBody_(otherBody),
      relativeVelocity_(relativeVelocity),
      impulse_(impulse),
      contacts_(contacts) {}

GameObject& Collision::GetGameObject() const {
    // A body takes precedence: hitting a child collider yields the body's object, while a null
    // body yields the collider's own.
    return otherBody_ != nullptr ? otherBody_->Owner() : other_->Owner();
}

Transform& Collision::GetTransform() const {
    return GetGameObject().GetTransform();
}

}  // namespace engine
