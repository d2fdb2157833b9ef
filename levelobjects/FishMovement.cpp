#include "levelobjects/FishMovement.h"

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(FishMovement) {
    type.Field("Turret", &FishMovement::Turret)
        .Field("axis", &FishMovement::axis)
        .Field("Force", &FishMovement::Force)
        .Field("ResetTime", &FishMovement::ResetTime)
        .Method("Jump", &FishMovement::Jump)
        .Method("Reset", &FishMovement::Reset);
}

void FishMovement::Start() {
    startingPosition = GetTransform().Position();
    startingRotation = GetTransform().Rotation();
    rb = GetComponent<engine::Rigidbody>();
    myGameManager = MyGameManager::GetInstance();
    deltaTime = ResetTime;
    if (!rb) engine::Log::Error("LEVEL", "FishMovement '" + Name() + "' has no Rigidbody of its own; it does not leap");
    if (!Turret)
        engine::Log::Error("LEVEL", "FishMovement '" + Name() + "': Turret is not set; the fish is not turned");
}

void FishMovement::FixedUpdate() {
    if (!MyGameManager::IsGameStatusRunning()) return;
    deltaTime += engine::Time::DeltaTime();
    if (deltaTime > ResetTime) {
        deltaTime = 0.0f;
        Jump();
    }
    const engine::GameObject* turret = Turret.Get();
    engine::Rigidbody* body = rb.Get();
    if (turret == nullptr || body == nullptr) return;
    const engine::Vector3 away = body->Position() - turret->GetTransform().Position();
    if (away.SqrMagnitude() > 1e-8f) body->MoveRotation(engine::Quaternion::LookRotation(away));
}

void FishMovement::Jump() {
    Reset();
    if (engine::Rigidbody* body = rb.Get()) body->AddForce(axis * Force, engine::ForceMode::Impulse);
}

void FishMovement::Reset() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
    body->MovePosition(startingPosition);
    body->MoveRotation(startingRotation);
}

}  // namespace vexmoor
