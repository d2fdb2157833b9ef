#include "levelobjects/OpenWall.h"

#include <cmath>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "levelobjects/KinematicTween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
constexpr int HEIGHT = 1;  // the local axis both the plate and the wall travel along
}

VEX_REGISTER(OpenWall) {
    type.Field("SharpWall", &OpenWall::SharpWall)
        .Field("As", &OpenWall::As)
        .Field("TimeToOpen", &OpenWall::TimeToOpen)
        .Field("TimeToClose", &OpenWall::TimeToClose)
        .Method("OpenThisWall", &OpenWall::OpenThisWall)
        .Method("CloseWall", &OpenWall::CloseWall)
        .Method("StartSound", &OpenWall::StartSound)
        .Method("StopSound", &OpenWall::StopSound);
}

void OpenWall::Start() {
    ready_ = PieceReferences::Require(*this, {{"SharpWall", SharpWall.IsSet()}});
    PieceReferences::WarnSilent(*this, {{"As", As.IsSet()}});
}

void OpenWall::OnCollisionEnter(const engine::Collision& collision) {
    if (!ready_ || !collision.GetGameObject().CompareTag(Helpers::BARREL_TAG)) return;
    Invoke("StartSound", SOUND_START_DELAY);
    if (openGate) return;
    engine::Tween::Cancel(*SharpWall);
    CancelInvoke("CloseWall");
    openGate = true;
    OpenThisWall();
}

void OpenWall::OnCollisionExit(const engine::Collision& collision) {
    if (!ready_) return;
    Invoke("StopSound", SOUND_STOP_DELAY);
    if (!collision.GetGameObject().CompareTag(Helpers::BARREL_TAG) || !openGate) return;
    engine::Tween::Cancel(*SharpWall);
    openGate = false;
    Invoke("CloseWall", CLOSE_DELAY);
}

void OpenWall::OpenThisWall() {
    engine::GameObject& wall = *SharpWall;
    KinematicTween::MoveLocalAxis(Owner(), HEIGHT, PLATE_DOWN, PLATE_SECONDS);
    const float height = wall.GetTransform().LocalPosition().y;
    KinematicTween::MoveLocalAxis(wall, HEIGHT, WALL_SUNK, TimeToOpen * std::abs(height - WALL_SUNK));
}

void OpenWall::CloseWall() {
    engine::GameObject& wall = *SharpWall;
    KinematicTween::MoveLocalAxis(Owner(), HEIGHT, 0.0f, PLATE_SECONDS);
    const float height = wall.GetTransform().LocalPosition().y;
    KinematicTween::MoveLocalAxis(wall, HEIGHT, 0.0f, TimeToClose * std::abs(height));
}

void OpenWall::StartSound() {
    CancelInvoke("StopSound");
    if (engine::AudioSource* sound = As.Get(); sound != nullptr && !sound->IsPlaying()) sound->Play();
}

void OpenWall::StopSound() {
    CancelInvoke("StartSound");
    if (engine::AudioSource* sound = As.Get()) sound->Stop();
}

}  // namespace vexmoor
