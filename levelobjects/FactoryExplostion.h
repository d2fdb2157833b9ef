#pragma once

#include "core/GameEvent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class Health;

// A factory tank that explodes at the first touch. While intact (its renderer enabled) a contact
// shows the explosion effect, raises ExplodeEvent, and kills the rider at once when the body that
// touched is the barrel (tagged "barrel") or the rider (its object named "AnimatedModel"); a stone,
// a crate or a static collider sets it off and kills nobody. Every contact then hides the tank and
// switches its collider off, and the tank's object, effect included, is removed REMOVE_SECONDS
// later, so remains touched meanwhile hurt nobody.
class FactoryExplostion : public engine::Component {
public:
    static constexpr float REMOVE_SECONDS = 1.5f;  // of game time after the explosion

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- designer-set
    engine::Ref<engine::MeshRenderer> renderer;        // the intact tank; enabled means not exploded yet
    engine::Ref<engine::MeshCollider> collider;        // the intact tank's collider
    engine::Ref<engine::GameObject> ExplostionObject;  // the effect, inactive until the explosion
    engine::Ref<GameEvent> ExplodeEvent;               // raised once at the explosion; may be unset

    // --- code
    engine::Ref<Health> _Health;  // the rider's health, the first in the scene; looked up again when needed

private:
    Health* RiderHealth();
    bool removalScheduled_ = false;
};

}  // namespace vexmoor
