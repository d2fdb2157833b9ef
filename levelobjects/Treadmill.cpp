#include "levelobjects/Treadmill.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(Treadmill) {
    type.Field("ForceVector", &Treadmill::ForceVector).Field("scrollSpeedX", &Treadmill::scrollSpeedX);
}

void Treadmill::FixedUpdate() {
    if (!r) r = GetComponent<engine::Renderer>();
    if (!r) return;
    mat = r->sharedMaterial();
    if (!mat) return;
    mat->SetTextureOffset(TEXTURE_PROPERTY, {engine::Time::GameTime() * scrollSpeedX, 0.0f});
}

void Treadmill::OnCollisionStay(const engine::Collision& collision) {
    // Static colliders (floors, walls) have no body to push.
    if (engine::Rigidbody* body = collision.GetRigidbody()) body->AddForce(ForceVector, engine::ForceMode::Force);
}

}  // namespace vexmoor
