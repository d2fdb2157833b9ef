#include "multiplayer/StartRoomController.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"

namespace vexmoor {

VEX_REGISTER(StartRoomController) {
    type.Field("multiplayerSceneIndex", &StartRoomController::multiplayerSceneIndex)
        .Method("StartGame", &StartRoomController::StartGame);
}

void StartRoomController::OnEnable() {
    RoomService::Current().AddCallbackTarget(*this);
}

void StartRoomController::OnDisable() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

void StartRoomController::OnDestroy() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

void StartRoomController::StartGame() {
    RoomService& room = RoomService::Current();
    if (!room.IsMasterClient()) return;
    engine::Log::Info("ROOM", "Starting Game");
    room.LoadLevel(multiplayerSceneIndex);
}

void StartRoomController::OnJoinedRoom() {
    engine::Log::Info("ROOM", "Joined Room");
}

}  // namespace vexmoor
