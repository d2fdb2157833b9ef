#include "multiplayer/PlayerNetworkHandler.h"

#include "engine/assets/TypeBuilder.h"
#include "levelobjects/AnimatorBehaviour.h"
#include "multiplayer/RoomService.h"
#include "player/AnimatedModelScript.h"
#include "player/PlayerMovementScript.h"
#include "player/RagDollChangeScript.h"

namespace vexmoor {

VEX_REGISTER(PlayerNetworkHandler) {
    type.Field("PMS", &PlayerNetworkHandler::PMS)
        .Field("AMS", &PlayerNetworkHandler::AMS)
        .Field("AB", &PlayerNetworkHandler::AB)
        .Field("RCS", &PlayerNetworkHandler::RCS)
        .Field("mixamoColliders", &PlayerNetworkHandler::mixamoColliders)
        .Field("barrelCollider", &PlayerNetworkHandler::barrelCollider);
}

void PlayerNetworkHandler::Awake() {
    const RoomService& room = RoomService::Current();
    if (!room.IsConnectedAndReady() || room.IsMine(Owner())) return;
    PMS->SetEnabled(false);
    AMS->SetEnabled(false);
    for (engine::Collider* collider : mixamoColliders->GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
    AB->SetEnabled(false);
    barrelCollider->SetEnabled(false);
    RCS->SetEnabled(false);
}

}  // namespace vexmoor
