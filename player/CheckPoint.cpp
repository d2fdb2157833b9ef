#include "player/CheckPoint.h"

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(CheckPoint) {
    type.Field("CheckpointMaterial", &CheckPoint::CheckpointMaterial)
        .Field("Sound", &CheckPoint::Sound)
        .Field("CheckpointPassed", &CheckPoint::CheckpointPassed)
        .Method("ChangeColor", &CheckPoint::ChangeColor);
}

CheckPoint::CheckPoint(const CheckPoint& other)
    : Component(other),
      CheckpointMaterial(other.CheckpointMaterial),
      Sound(other.Sound),
      CheckpointPassed(other.CheckpointPassed),
      isTriggered(false) {}

void CheckPoint::Awake() {
    if (!isTriggered) CheckpointMaterial->color = UNPASSED_COLOR;
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(Helpers::BARREL_TAG) || isTriggered) return;
    // A barrel still rolling after the rider died must not leave a restart point behind it.
    engine::Ref<MyGameManager> manager = MyGameManager::GetInstance();
    if (manager->getGameStatus() == GameStatus::GameLost) return;

    isTriggered = true;
    // The rider restarts on the checkpoint itself, not wherever the barrel touched its volume.
    manager->SetCheckPointLocation(GetTransform().Position());
    Sound->Play();
    Invoke("ChangeColor", engine::Time::DeltaTime());
    CheckpointPassed->Raise();
}

void CheckPoint::ChangeColor() {
    CheckpointMaterial->color = PASSED_COLOR;
}

}  // namespace vexmoor
