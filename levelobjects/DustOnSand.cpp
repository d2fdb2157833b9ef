#include "levelobjects/DustOnSand.h"

#include <cmath>

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {

// The spray's pose for a forward spin; a backward spin mirrors the yaw.
constexpr float DUST_PITCH = 4.783f;
constexpr float DUST_YAW = 107.0f;
constexpr float DUST_ROLL = 91.46f;

}  // namespace

VEX_REGISTER(DustOnSand) {
    type.Field("BarrelAngularSpeed", &DustOnSand::BarrelAngularSpeed).Method("EmitNow", &DustOnSand::EmitNow);
}

void DustOnSand::Awake() {
    dust = Owner().GetComponentInChildren<engine::ParticleSystem>();
    if (!dust) engine::Log::Error("LEVEL", "DustOnSand '" + Name() + "' has no particle system below it; no dust");
}

void DustOnSand::OnCollisionEnter(const engine::Collision& collision) {
    Touched(collision);
}

void DustOnSand::OnCollisionStay(const engine::Collision& collision) {
    Touched(collision);
}

void DustOnSand::Touched(const engine::Collision& collision) {
    const engine::Rigidbody* body = collision.GetRigidbody();
    if (body == nullptr || !body->Owner().CompareTag(BARREL_BODY_TAG)) return;
    if (!MyGameManager::IsGameStatusRunning() || !dust || collision.ContactCount() == 0) return;
    dust->GetTransform().SetPosition(collision.GetContact(0).point);
    EmitNow();
}

void DustOnSand::EmitNow() {
    const float spin = BarrelAngularSpeed.Value();
    engine::ParticleSystem* system = dust.Get();
    abs = std::fabs(spin);
    if (system == nullptr) return;
    system->GetTransform().SetRotation(
        engine::Quaternion::Euler(DUST_PITCH, spin < 0.0f ? -DUST_YAW : DUST_YAW, DUST_ROLL));
    if (abs > MIN_SPIN) system->Emit(1);
}

}  // namespace vexmoor
