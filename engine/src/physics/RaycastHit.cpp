/*
 * Resolves a hit's collider to its rigid body and transform; an attached body's transform wins
 * over the collider's own, and no collider gives null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider != nullptr ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    if (Rigidbody* body = GetRigidbody()) return &body->GetTransform();
    return collider != nullptr ? &collider->GetTransform() : nullptr;
}

}  // namespace engine
