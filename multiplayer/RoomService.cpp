#include "multiplayer/RoomService.h"

#include <algorithm>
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

// The pointer is stored without taking ownership, so the installer must keep the service alive
// until it installs another or nullptr.
void RoomService::Install(RoomService* service) {
    Installed() = service;
}

std::vector<RoomCallbacks*>& RoomService::Targets() {
    static std::vector<RoomCallbacks*> targets;
    return targets;
}

void RoomService::AddCallbackTarget(RoomCallbacks& target) {
    if (!HasCallbackTarget(target)) Targets().push_back(&target);
}

void RoomService::RemoveCallbackTarget(RoomCallbacks& target) {
    std::erase(Targets(), &target);
}

bool RoomService::HasCallbackTarget(const RoomCallbacks& target) const {
    return std::find(Targets().begin(), Targets().end(), &target) != Targets().end();
}

RoomCallbacks::~RoomCallbacks() {
    std::erase(RoomService::Targets(), this);
}

engine::GameObject* OfflineRoomService::Instantiate(std::string_view templateName, const engine::Vector3& /*position*/,
                                                    const engine::Quaternion& /*rotation*/) {
    engine::Log::Warning("ROOM", "not connected; \"" + std::string(templateName) + "\" was not spawned");
    return nullptr;
}

void OfflineRoomService::Destroy(engine::GameObject& /*object*/) {
    engine::Log::Warning("ROOM", "not connected; nothing destroyed");
}

std::vector<std::uint8_t> EncodeInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 16) & 0xFFu), static_cast<std::uint8_t>((bits >> 24) & 0xFFu)};
}

std::optional<std::int32_t> DecodeInt32(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 4) return std::nullopt;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                               (static_cast<std::uint32_t>(bytes[2]) << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

}  // namespace vexmoor
