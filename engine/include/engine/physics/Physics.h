#pragma once

#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // PhysicsSettings::queriesHitTriggers
    Ignore,
    Collide,
};

// Queries against the running engine's physics world, as it stands after the last step plus any
// colliders added, moved or removed since (they are brought in before the query). Without a
// running engine every query finds nothing.
class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The closest collider along the ray from `origin` in `direction` (any non-zero length) within
    // `maxDistance` metres. Fills `hit` and returns true when there is one; a ray starting inside
    // a collider does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping a sphere (centre and radius in metres) or an oriented box (centre,
    // half extents in metres, rotation), in creation order of the colliders, each once.
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // World gravity (m/s^2), applied to bodies that use gravity.
    [[nodiscard]] static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
};

}  // namespace engine
