#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Result of a ray cast. The pointers are valid until the end of the frame (the destroy flush).
struct RaycastHit {
    Collider* collider = nullptr;  // the collider hit (one child of a compound body)
    Vector3 point;                 // world position of the hit, metres
    Vector3 normal;                // unit world surface normal at the hit
    float distance = 0.0f;         // metres from the ray origin

    // The body the collider belongs to, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* GetRigidbody() const;
    // The body's transform when it has one, else the collider's.
    [[nodiscard]] Transform* GetTransform() const;
};

}  // namespace engine
