#pragma once

// The room server's state and rules, without sockets: every packet of every peer goes through
// Receive, and what the server says goes out through a Transport. RoomServer runs it on ENet; the
// packet fuzz target runs it on nothing.

#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/rooms/RoomServer.h"
#include "services/rooms/TokenBucket.h"
#include "services/rooms/Wire.h"

namespace vexmoor::rooms {

// A connection, numbered by the transport; once its hello is accepted it is also the peer's actor
// number. Never 0.
using PeerId = std::uint32_t;

class Transport {
public:
    virtual ~Transport() = default;
    // The same bytes to each of `peers` (reliable on Control, unreliable on State); the bytes are
    // only valid during the call.
    virtual void Send(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // Ends the connection once what was sent to it is delivered; the core forgets the peer at once
    // and ignores anything more from it.
    virtual void Disconnect(PeerId peer) = 0;
};

class RoomCore {
public:
    RoomCore(RoomServerSettings settings, Transport& transport);

    // Times are seconds of the server's clock, never decreasing.
    void Connected(PeerId id, double now);
    void Disconnected(PeerId id, double now);  // gone, by its doing or ours
    void Receive(PeerId id, Channel channel, std::span<const std::uint8_t> bytes, double now);
    void Tick(double now);  // hello timeouts
    void Shutdown();        // a goodbye to everyone

    [[nodiscard]] std::size_t PeerCount() const { return peers_.size(); }
    [[nodiscard]] std::size_t RoomCount() const { return rooms_.size(); }
    [[nodiscard]] std::uint64_t MessagesIn() const { return messagesIn_; }
    [[nodiscard]] std::uint64_t MessagesDropped() const { return messagesDropped_; }
    [[nodiscard]] std::uint64_t PeersCutOff() const { return peersCutOff_; }

private:
    struct Room;
    struct View {
        std::uint32_t id = 0;
        PeerId owner = 0;
        std::string templateName;
        wire::Pose pose;
        int group = 0;
        bool transferable = false;            // ownership requests may move it; fixed at its spawn
        std::vector<std::uint8_t> lastState;  // the relayed ViewState message, empty until the first
    };
    struct Room {
        std::string name;
        bool visible = true;
        bool open = true;
        int maxPlayers = 4;
        std::vector<PeerId> members;  // in the order they joined: the first is the longest present
        PeerId master = 0;
        int scene = -1;  // none loaded through the room yet
        std::map<std::string, std::string> properties;
        std::map<std::uint32_t, View> views;  // by id, which is spawn order
    };
    struct Peer {
        PeerId id = 0;
        bool welcomed = false;
        double connectedAt = 0;
        TokenBucket messages, bytes;
        double warnedAt = -1;  // over budget since then; -1 when not
        double lastOverAt = -1;
        double refusedSinceWarning = 0;  // messages dropped over budget since the warning
        int dropsLogged = 0;
        Room* room = nullptr;
    };

    void Dispatch(Peer& peer, Channel channel, const wire::Message& message, double now);
    void Hello(Peer& peer, const wire::Hello* hello, double now);
    void JoinRandom(Peer& peer);
    void CreateRoom(Peer& peer, const wire::CreateRoom& create);
    void Join(Peer& peer, Room& room, bool created);
    void Leave(Peer& peer, bool tell);
    void LoadScene(Peer& peer, const wire::LoadScene& load);
    void SetProperties(Peer& peer, const wire::SetProperties& set);
    void Spawn(Peer& peer, const wire::Spawn& spawn);
    void Despawn(Peer& peer, const wire::Despawn& despawn);
    void RequestOwnership(Peer& peer, const wire::RequestOwnership& request);
    void RemoteCall(Peer& peer, const wire::RemoteCall& call);
    void State(Peer& peer, const wire::ViewState& state);

    // Over budget: warned the first time, cut off once still over graceSeconds after the warning.
    bool WithinBudget(Peer& peer, std::size_t bytes, double now);
    void CutOff(Peer& peer, const std::string& reason);
    void Drop(Peer& peer, const std::string& why);
    void Fail(Peer& peer, wire::Operation operation, int code, const std::string& message);
    View* FindView(Room& room, std::uint32_t view);

    void SendTo(PeerId peer, Channel channel);  // the builder's message
    void SendToRoom(const Room& room, Channel channel, PeerId except = 0);
    void Log(const std::string& line) const;

    RoomServerSettings settings_;
    Transport& transport_;
    flatbuffers::FlatBufferBuilder builder_{1024};
    std::unordered_map<PeerId, Peer> peers_;
    std::map<std::string, Room> rooms_;  // by name (node addresses are stable: peers point at them)
    std::unordered_map<std::uint32_t, Room*> viewRooms_;
    std::uint32_t nextView_ = 1;
    std::minstd_rand random_{0x5eed};  // which open room a random join takes
    std::vector<PeerId> scratch_;
    std::uint64_t messagesIn_ = 0, messagesDropped_ = 0, peersCutOff_ = 0;
};

}  // namespace vexmoor::rooms
