#include "levelobjects/FactoryExplostion.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "levelobjects/PieceReferences.h"
#include "player/Health.h"

namespace vexmoor {

VEX_REGISTER(FactoryExplostion) {
    type.Field("renderer", &FactoryExplostion::renderer)
        .Field("collider", &FactoryExplostion::collider)
        .Field("ExplostionObject", &FactoryExplostion::ExplostionObject)
        .Field("ExplodeEvent", &FactoryExplostion::ExplodeEvent);
}

void FactoryExplostion::Awake() {
    // The HUD's health may be built after the level: looked up again at the explosion if so.
    _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
}

void FactoryExplostion::Start() {
    PieceReferences::Require(*this, {{"renderer", renderer.IsSet()},
                                     {"collider", collider.IsSet()},
                                     {"ExplostionObject", ExplostionObject.IsSet()}});
}

void FactoryExplostion::OnCollisionEnter(const engine::Collision& collision) {
    if (!Enabled() || !renderer || !collider || !ExplostionObject) return;
    if (renderer->Enabled()) {
        ExplostionObject->SetActive(true);
        if (ExplodeEvent) ExplodeEvent->Raise();
        // The rider's bones all belong to its one body, so the body tells the rider apart.
        const engine::Rigidbody* body = collision.GetRigidbody();
        const bool deadly = body != nullptr && (body->Owner().CompareTag(Helpers::BARREL_TAG) ||
                                                body->Owner().Name() == Helpers::ANIMATED_MODEL);
        if (deadly) {
            if (Health* health = RiderHealth()) health->InstantDeath();
        }
    }
    renderer->SetEnabled(false);
    collider->SetEnabled(false);
    if (!removalScheduled_) {
        removalScheduled_ = true;
        engine::Engine::Current().GetWorld().Destroy(Owner(), REMOVE_SECONDS);
    }
}

Health* FactoryExplostion::RiderHealth() {
    if (!_Health) _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    if (!_Health)
        engine::Log::WarningOnce("explosion-no-health", "LEVEL",
                                 "a tank exploded at the rider in a scene without the rider's health: nobody dies");
    return _Health.Get();
}

}  // namespace vexmoor
