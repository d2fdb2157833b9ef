#include "multiplayer/BoxNetworking.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/TypeBuilder.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

VEX_REGISTER(BoxNetworking) {}

bool BoxNetworking::Ours(const engine::Collider& other) const {
    const RoomService& room = RoomService::Current();
    const std::uint32_t view = room.ViewIdOf(other.Owner());
    return view != 0 && view != room.ViewIdOf(Owner()) && room.IsMine(other.Owner());
}

void BoxNetworking::OnTriggerEnter(engine::Collider& other) {
    // Colliders that went without an exit (destroyed, or switched off inside) no longer count.
    std::erase_if(inside_, [](const engine::Ref<engine::Collider>& collider) {
        return !collider || !collider->Enabled() || !collider->Owner().ActiveInHierarchy();
    });
    if (!Ours(other)) return;
    const bool first = inside_.empty();
    if (std::none_of(inside_.begin(), inside_.end(), [&](const auto& collider) { return collider.Get() == &other; }))
        inside_.emplace_back(&other);
    RoomService& room = RoomService::Current();
    if (!first || room.IsMine(Owner())) return;
    if (const std::uint32_t view = room.ViewIdOf(Owner()); view != 0) room.RequestOwnership(view);
}

void BoxNetworking::OnTriggerExit(engine::Collider& other) {
    std::erase_if(inside_,
                  [&](const engine::Ref<engine::Collider>& collider) { return !collider || collider.Get() == &other; });
}

}  // namespace vexmoor
