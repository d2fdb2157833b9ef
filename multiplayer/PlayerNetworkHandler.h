#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class AnimatedModelScript;
class AnimatorBehaviour;
class PlayerMovementScript;
class RagDollChangeScript;

// Makes another client's copy of a networked player a puppet when it is created: no input, no
// collisions, no animation or ragdoll of its own (what it shows comes from the network). The own
// player, and every player offline, work as in single play. On the networked player template.
class PlayerNetworkHandler : public engine::Component {
public:
    void Awake() override;

    // --- designer-set
    engine::Ref<PlayerMovementScript> PMS;
    engine::Ref<AnimatedModelScript> AMS;
    engine::Ref<AnimatorBehaviour> AB;
    engine::Ref<RagDollChangeScript> RCS;
    // The rider's body colliders. They sit on the rider's bones, which also carry its look, so
    // the puppet keeps the bones shown and turns the colliders below this object off.
    engine::Ref<engine::GameObject> mixamoColliders;
    engine::Ref<engine::Collider> barrelCollider;
};

}  // namespace vexmoor
