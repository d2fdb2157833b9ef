#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace vexmoor {

class RoomCallbacks;

// The online arena's place in the build list.
inline constexpr int ARENA_BUILD_INDEX = 4;

// How a created room is listed and how many it holds.
struct RoomCreateOptions {
    bool visible = true;  // listed for random joining
    bool open = true;     // joinable
    int maxPlayers = 4;
};

// The real-time room service as the game uses it: connection state, the master client, rooms and
// their properties, scene loading through the room, the shared clock, spawning templates by name
// for every client, networked objects (views) with owners, ownership requests and remote calls.
// Results come back as RoomCallbacks on the main thread.
//
// The process has one current service; until another is installed it is the offline one, which
// is never connected. Every operation a service cannot carry out offline does nothing.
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

    // --- connection and rooms
    // Connects with the game's settings; OnConnectedToMaster follows.
    virtual void ConnectUsingSettings() {}
    virtual void Disconnect() {}
    // With sync on, this client loads whatever scene the room's master loads through the room.
    virtual void SetAutomaticallySyncScene(bool /*sync*/) {}
    virtual void JoinRandomRoom() {}
    virtual void CreateRoom(const std::string& /*name*/, const RoomCreateOptions& /*options*/) {}
    virtual void LeaveRoom() {}
    [[nodiscard]] virtual bool InRoom() const { return false; }
    [[nodiscard]] virtual std::string RoomName() const { return {}; }
    [[nodiscard]] virtual std::vector<int> Players() const { return {}; }
    [[nodiscard]] virtual int ActorNumber() const { return 0; }
    // The name of the region connected to; empty offline.
    [[nodiscard]] virtual std::string Region() const { return {}; }
    // Loads the scene of `buildIndex` here and, through scene sync, on every client of the room
    // (master only).
    virtual void LoadLevel(int /*buildIndex*/) {}

    // --- shared state
    // Seconds on the clock every client of the room shares; 0 offline.
    [[nodiscard]] virtual double Time() const { return 0.0; }
    virtual void SetRoomProperties(const std::map<std::string, std::string>& /*properties*/) {}
    [[nodiscard]] virtual std::optional<std::string> RoomProperty(const std::string& /*key*/) const {
        return std::nullopt;
    }

    // --- views
    // The view identifier of the networked object that `object` belongs to (it or an ancestor
    // carries the view); 0 when none.
    [[nodiscard]] virtual std::uint32_t ViewIdOf(const engine::GameObject& /*object*/) const { return 0; }
    // Asks for `view` to be handed to this client (granted in the order the room receives them).
    virtual void RequestOwnership(std::uint32_t /*view*/) {}
    // Calls `method` on the copies of `view` on every other client (only the methods the game
    // allows over the network are carried out there).
    virtual void RemoteCall(std::uint32_t /*view*/, const std::string& /*method*/,
                            const std::vector<std::uint8_t>& /*arguments*/) {}

    // --- callbacks
    // Registered targets hear every callback of whichever service is current until removed (the
    // list is the process's, not one service's); a target added or removed during a callback
    // takes effect from the next one.
    void AddCallbackTarget(RoomCallbacks& target);
    void RemoveCallbackTarget(RoomCallbacks& target);
    [[nodiscard]] bool HasCallbackTarget(const RoomCallbacks& target) const;

    // The current service (the offline one unless another is installed).
    static RoomService& Current();
    // Installs `service` as the current one; nullptr goes back to the offline service.
    static void Install(RoomService* service);

protected:
    // Calls `call` on every target registered when it starts.
    template <class F>
    void ForEachTarget(F&& call) {
        const std::vector<RoomCallbacks*> targets = Targets();
        for (RoomCallbacks* target : targets)
            if (HasCallbackTarget(*target)) call(*target);
    }

private:
    friend class RoomCallbacks;
    static std::vector<RoomCallbacks*>& Targets();
};

// What the room service tells its registered targets. Every callback has an empty default. A
// target that ends is taken off the list, however it ends.
class RoomCallbacks {
public:
    RoomCallbacks() = default;
    RoomCallbacks(const RoomCallbacks&) = default;  // a copy is registered by nobody
    RoomCallbacks& operator=(const RoomCallbacks&) = delete;
    virtual ~RoomCallbacks();
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(const std::string& /*reason*/) {}
    virtual void OnJoinRandomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(int /*actor*/) {}
    virtual void OnPlayerLeftRoom(int /*actor*/) {}
    virtual void OnMasterClientSwitched(int /*masterActor*/) {}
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

// A 32-bit signed integer as a remote call's argument (little-endian), and back; none when the
// bytes are not exactly one.
[[nodiscard]] std::vector<std::uint8_t> EncodeInt32(std::int32_t value);
[[nodiscard]] std::optional<std::int32_t> DecodeInt32(const std::vector<std::uint8_t>& bytes);

}  // namespace vexmoor
