#include "multiplayer/BoxNetworking.h"

#include <cstdint>

#include "engine/assets/TypeBuilder.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

VEX_REGISTER(BoxNetworking) {}

void BoxNetworking::OnTriggerEnter(engine::Collider& /*other*/) {
    RoomService& room = RoomService::Current();
    if (const std::uint32_t view = room.ViewIdOf(Owner()); view != 0) room.RequestOwnership(view);
}

}  // namespace vexmoor
