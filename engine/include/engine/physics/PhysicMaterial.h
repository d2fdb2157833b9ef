#pragma once

#include "engine/assets/DataAsset.h"

namespace engine {

// How a collider's surface responds to contacts. Shared by every collider that refers to it; a
// collider without one uses the project defaults of PhysicsSettings. The two sides of a contact
// are combined with the project's combine rule (PhysicsSettings::frictionCombine/bounceCombine).
class PhysicMaterial final : public DataAsset {
public:
    // Coulomb friction coefficient while sliding, >= 0 (0: ice). The solver has a single friction
    // coefficient per contact, and this is the one it uses.
    float dynamicFriction = 0.6f;
    // Coulomb friction coefficient at rest, >= 0. Kept for authored data; the solver does not
    // distinguish it from dynamicFriction.
    float staticFriction = 0.6f;
    // Fraction of the approach speed given back on impact, [0, 1]. Only impacts faster than
    // PhysicsSettings::bounceThreshold bounce.
    float bounciness = 0.0f;
};

}  // namespace engine
