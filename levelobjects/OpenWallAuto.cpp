#include "levelobjects/OpenWallAuto.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "levelobjects/KinematicTween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
constexpr int HEIGHT = 1;
}

VEX_REGISTER(OpenWallAuto) {
    type.Field("SharpWall", &OpenWallAuto::SharpWall)
        .Field("Speed", &OpenWallAuto::Speed)
        .Field("As", &OpenWallAuto::As)
        .Method("OpenThisWall", &OpenWallAuto::OpenThisWall)
        .Method("CloseThisWall", &OpenWallAuto::CloseThisWall);
}

void OpenWallAuto::Start() {
    // A wall with no time to move would be rescheduled within the same frame for ever.
    if (!PieceReferences::Require(*this, {{"SharpWall", SharpWall.IsSet()}, {"Speed (> 0)", Speed > 0.0f}})) return;
    PieceReferences::WarnSilent(*this, {{"As", As.IsSet()}});
    SharpWall->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    OpenThisWall();
}

void OpenWallAuto::OpenThisWall() {
    KinematicTween::MoveLocalAxis(*SharpWall, HEIGHT, WALL_SUNK, Speed);
    Invoke("CloseThisWall", Speed);
    RestartSound();
}

void OpenWallAuto::CloseThisWall() {
    KinematicTween::MoveLocalAxis(*SharpWall, HEIGHT, 0.0f, Speed);
    Invoke("OpenThisWall", Speed);
    RestartSound();
}

void OpenWallAuto::RestartSound() {
    engine::AudioSource* sound = As.Get();
    if (sound == nullptr) return;
    sound->Stop();
    sound->Play();
}

}  // namespace vexmoor
