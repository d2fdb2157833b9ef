#include "multiplayer/NetworkController.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "multiplayer/NetworkRoomService.h"

namespace vexmoor {

VEX_REGISTER(NetworkController) {}

void NetworkController::OnEnable() {
    RoomService::Current().AddCallbackTarget(*this);
}

void NetworkController::Start() {
    NetworkRoomService::InstallForGame();
    RoomService& room = RoomService::Current();
    room.ConnectUsingSettings();
}

void NetworkController::OnDisable() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

void NetworkController::OnDestroy() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

void NetworkController::OnConnectedToMaster() {
    engine::Log::Info("ROOM", "We are connected to the " + RoomService::Current().Region() + " server");
}

}  // namespace vexmoor
