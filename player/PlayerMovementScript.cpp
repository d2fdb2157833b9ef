#include "player/PlayerMovementScript.h"

#include <cmath>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {
// Degrees per second of turn back towards upright, per unit of lean (the rotation's x).
constexpr float UPRIGHT_TURN_RATE = 500.0f;
// Enough to kill any spin within a step, so the finish pose is set by the upright turn alone.
constexpr float FINISHED_RIDER_ANGULAR_DRAG = 1000.0f;
}  // namespace

VEX_REGISTER(PlayerMovementScript) {
    type.Field("Skeleton", &PlayerMovementScript::Skeleton)
        .Field("barrelObject", &PlayerMovementScript::barrelObject)
        .Field("BarrelMaxSpeed", &PlayerMovementScript::BarrelMaxSpeed)
        .Field("BarrelAcceleration", &PlayerMovementScript::BarrelAcceleration)
        .Field("BarrelSpeed", &PlayerMovementScript::BarrelSpeed)
        .Field("BarrelAngularSpeed", &PlayerMovementScript::BarrelAngularSpeed)
        .Method("GameRunning", &PlayerMovementScript::GameRunning);
}

void PlayerMovementScript::Start() {
    BarrelSpeed->Value = 0.0f;
    gameManager = MyGameManager::GetInstance();
    SkeletonRB = Skeleton->GetComponent<engine::Rigidbody>();
    barrelRB = barrelObject->GetComponent<engine::Rigidbody>();
    // The template may hold the barrel still for placement; in play it is fully simulated.
    barrelRB->SetIsKinematic(false);
}

void PlayerMovementScript::GameRunning() {
    if (!Enabled()) return;
    SkeletonRB->SetUseGravity(true);
    barrelRB->SetMaxAngularVelocity(static_cast<float>(BarrelMaxSpeed));
}

void PlayerMovementScript::Update() {
    BarrelSpeed->Value = barrelRB->Velocity().x;
    BarrelAngularSpeed->Value = barrelRB->AngularVelocity().z;
    if (gameManager->getGameStatus() == GameStatus::LevelFinished) BringToRestUpright();
}

void PlayerMovementScript::FixedUpdate() {
    if (gameManager->getGameStatus() != GameStatus::GameRunning) return;
    const engine::Transform& rider = Skeleton->GetTransform();
    const float lean = std::abs(rider.Rotation().x);
    rotationAngle = rider.Position().x >= barrelRB->Position().x ? lean : -lean;
    // An angular acceleration: the same lean turns every barrel skin alike, whatever its mass.
    barrelRB->AddRelativeTorque(engine::Vector3{0.0f, 0.0f, rotationAngle * static_cast<float>(BarrelAcceleration)},
                                engine::ForceMode::Acceleration);
}

// Runs every frame while the level is finished: the rider may only turn back upright (faster the
// more it leans) and the barrel stops rolling under it.
void PlayerMovementScript::BringToRestUpright() {
    engine::Rigidbody& rider = *SkeletonRB;
    // Changing the constraints relayouts the body; only do it once.
    if (rider.Constraints() != engine::FREEZE_POSITION_Z) rider.SetConstraints(engine::FREEZE_POSITION_Z);
    rider.SetAngularDrag(FINISHED_RIDER_ANGULAR_DRAG);
    const engine::Quaternion rotation = rider.Rotation();
    const float degrees = -UPRIGHT_TURN_RATE * rotation.x * engine::Time::DeltaTime();
    rider.MoveRotation(rotation * engine::Quaternion::AngleAxis(degrees, engine::Vector3::Right()));

    engine::Rigidbody& barrel = *barrelRB;
    if (barrel.Constraints() != engine::FREEZE_ROTATION) barrel.SetConstraints(engine::FREEZE_ROTATION);
    BarrelAngularSpeed->Value = 0.0f;
}

}  // namespace vexmoor
