#include "multiplayer/RoomService.h"

#include <string>

#include "engine/debug/Log.h"

namespace vexmoor {

namespace {
RoomService*& Installed() {
    static RoomService* service = nullptr;
    return service;
}
}  // namespace

RoomService& RoomService::Current() {
    static OfflineRoomService offline;
    RoomService* installed = Installed();
    return installed != nullptr ? *installed : offline;
}

void RoomService::Install(RoomService* service) {
    Installed() = service;
}

engine::GameObject* OfflineRoomService::Instantiate(std::string_view templateName, const engine::Vector3& /*position*/,
                                                    const engine::Quaternion& /*rotation*/) {
    engine::Log::Warning("ROOM", "not connected; \"" + std::string(templateName) + "\" was not spawned");
    return nullptr;
}

void OfflineRoomService::Destroy(engine::GameObject& /*object*/) {
    engine::Log::Warning("ROOM", "not connected; nothing destroyed");
}

}  // namespace vexmoor
