#include "multiplayer/SharedObjectSpawner.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

VEX_REGISTER(SharedObjectSpawner) {
    type.Field("TemplateName", &SharedObjectSpawner::TemplateName);
}

void SharedObjectSpawner::Update() {
    if (done_) return;
    RoomService& room = RoomService::Current();
    if (!room.IsConnectedAndReady() || !room.InRoom()) return;
    // Placed already (by this master or an earlier one): the room has them.
    if (room.RoomProperty(PLACED_PROPERTY)) {
        done_ = true;
        return;
    }
    // The others wait: the master may leave before placing them, and then the next one does.
    if (!room.IsMasterClient()) return;
    done_ = true;
    room.SetRoomProperties({{PLACED_PROPERTY, TemplateName}});
    const engine::Transform& places = GetTransform();
    int placed = 0;
    for (int i = 0; i < places.ChildCount(); ++i) {
        const engine::Transform& at = *places.GetChild(i);
        if (room.Instantiate(TemplateName, at.Position(), at.Rotation()) != nullptr) ++placed;
    }
    engine::Log::Info("ROOM", "placed " + std::to_string(placed) + " shared " + TemplateName + " objects");
}

}  // namespace vexmoor
