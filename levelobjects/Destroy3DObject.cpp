#include "levelobjects/Destroy3DObject.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(Destroy3DObject) {
    type.Field("DestroyedObject", &Destroy3DObject::DestroyedObject).Field("Force", &Destroy3DObject::Force);
}

void Destroy3DObject::Start() {
    PieceReferences::Require(*this, {{"DestroyedObject", DestroyedObject.IsSet()}});
}

void Destroy3DObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!Enabled() || isDestroyed || !DestroyedObject) return;
    const float impactForce = collision.Impulse().Magnitude() / engine::Time::FixedDeltaTime();
    if (impactForce <= Force) return;
    isDestroyed = true;
    engine::World& world = engine::Engine::Current().GetWorld();
    engine::Transform& whole = GetTransform();
    engine::GameObject& broken = world.Spawn(*DestroyedObject, whole.Position(), whole.Rotation(), whole.Parent());
    if (const engine::Rigidbody* body = Owner().GetComponent<engine::Rigidbody>()) {
        const engine::Vector3 spin = body->AngularVelocity();
        for (engine::Rigidbody* piece : broken.GetComponentsInChildren<engine::Rigidbody>()) {
            if (piece->IsKinematic()) continue;
            piece->SetVelocity(body->GetPointVelocity(piece->GetTransform().Position()));
            piece->SetAngularVelocity(spin);
        }
    }
    world.Destroy(Owner());
}

}  // namespace vexmoor
