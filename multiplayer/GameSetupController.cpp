#include "multiplayer/GameSetupController.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

VEX_REGISTER(GameSetupController) {
    type.Method("CreatePlayer", &GameSetupController::CreatePlayer);
}

void GameSetupController::CreatePlayer() {
    engine::Log::Info("ROOM", "Creating Player");
    RoomService::Current().Instantiate("Player", engine::Vector3::Zero(), engine::Quaternion::Identity());
}

}  // namespace vexmoor
