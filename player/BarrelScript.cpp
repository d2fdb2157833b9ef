#include "player/BarrelScript.h"

#include <cstdint>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "multiplayer/RoomService.h"
#include "player/Health.h"

namespace vexmoor {

VEX_REGISTER(BarrelScript) {
    type.Field("BarrelHitAS", &BarrelScript::BarrelHitAS)
        .Field("BarrelHitClip", &BarrelScript::BarrelHitClip)
        .Method("GameLost", &BarrelScript::GameLost);
}

void BarrelScript::Awake() {
    gameManager = MyGameManager::GetInstance();
    // A player template dropped into a scene without a run (a menu, a showcase) just sits there.
    if (!gameManager) SetEnabled(false);
    barrelRB = Owner().GetComponent<engine::Rigidbody>();
    // Turning about the barrel's own axis, not about whatever the colliders average to.
    barrelRB->SetCenterOfMass(engine::Vector3::Zero());
    // No rolling during the intro; the start of the run lifts the limit.
    barrelRB->SetMaxAngularVelocity(0.0f);
    barrelHingeJoint = Owner().GetComponent<engine::HingeJoint>();
}

void BarrelScript::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject& other = collision.GetGameObject();
    // In the online arena the client whose barrel reaches a shared object simulates it, so the
    // barrel can push it; elsewhere no object has a view.
    RoomService& room = RoomService::Current();
    if (const std::uint32_t view = room.ViewIdOf(other); view != 0) room.RequestOwnership(view);

    // The rider's own bones knock against the barrel all the time.
    if (other.CompareTag(Helpers::SKELETON_TAG)) return;
    const float strength = collision.RelativeVelocity().Magnitude() * collision.Impulse().Magnitude();
    if (strength < MIN_HIT_STRENGTH) return;
    engine::AudioSource& source = *BarrelHitAS;
    source.volume = strength / FULL_VOLUME_STRENGTH;
    source.PlayOneShot(*BarrelHitClip);
}

void BarrelScript::OnJointBreak(float /*breakForce*/) {
    // After the finish the rider may tumble off freely; before it, losing the rider is death.
    if (gameManager->getGameStatus() == GameStatus::LevelFinished) return;
    engine::Ref<Health> health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    health->InstantDeath();
}

void BarrelScript::GameLost() {
    if (engine::HingeJoint* joint = barrelHingeJoint.Get()) joint->SetBreakForce(0.0f);
}

}  // namespace vexmoor
