#pragma once

#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace vexmoor {

// The real-time room service as the game uses it: connection state, the master client, spawning
// templates by name for every client, destroying networked objects and asking who owns one.
// The process has one current service; until an online room is joined it is the offline one,
// which is never connected.
class RoomService {
public:
    virtual ~RoomService() = default;

    [[nodiscard]] virtual bool IsConnectedAndReady() const = 0;
    [[nodiscard]] virtual bool IsMasterClient() const = 0;
    // Spawns the template named `templateName` on every client in the room; returns this client's
    // copy, or nullptr when it cannot.
    virtual engine::GameObject* Instantiate(std::string_view templateName, const engine::Vector3& position,
                                            const engine::Quaternion& rotation) = 0;
    // Destroys a networked object on every client.
    virtual void Destroy(engine::GameObject& object) = 0;
    // Whether this client owns the networked object.
    [[nodiscard]] virtual bool IsMine(const engine::GameObject& object) const = 0;

    // The current service (the offline one unless another is installed).
    static RoomService& Current();
    // Installs `service` as the current one; nullptr goes back to the offline service.
    static void Install(RoomService* service);
};

// No room: not connected, not the master client, owns nothing; spawning through it logs
// a "Room service: not connected" warning and spawns nothing.
class OfflineRoomService final : public RoomService {
public:
    [[nodiscard]] bool IsConnectedAndReady() const override { return false; }
    [[nodiscard]] bool IsMasterClient() const override { return false; }
    engine::GameObject* Instantiate(std::string_view templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) override;
    void Destroy(engine::GameObject& object) override;
    [[nodiscard]] bool IsMine(const engine::GameObject& /*object*/) const override { return false; }
};

}  // namespace vexmoor
