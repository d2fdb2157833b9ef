#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexmoor::rooms {

// A room the client creates. Rooms are listed for random joining while visible, joinable while
// open, and hold at most maxPlayers members (1 to 64).
struct RoomOptions {
    std::string name;  // 1 to 64 bytes, unique on the server
    bool visible = true;
    bool open = true;
    int maxPlayers = 4;
};

// Position in world units; rotation a unit quaternion x, y, z, w.
struct Pose {
    float position[3];
    float rotation[4];
};

// A networked copy of a template, as created on every client of the room.
struct Spawned {
    std::uint32_t view;         // unique on the server, never 0
    int owner;                  // actor number of the client that simulates it
    std::string templateName;   // 1 to 128 bytes
    Pose pose;                  // where it was spawned
    int group;                  // 0 to 255
    bool transferable = false;  // another member's ownership request may take it
};

// One owner state of a view. `time` is seconds of the shared clock (ServerTime()) at which the
// owner took it; parameters are animator parameters by name (at most 32, names 1 to 32 bytes).
struct ViewState {
    std::uint32_t view;
    Pose pose;
    std::vector<std::pair<std::string, float>> parameters;
    double time;
};

// What the client tells the game. Every callback runs from inside RoomClient::Service(), on the
// thread that calls it; each may be empty. A callback may call the client's operations (they are
// sent in the next Service()), but must not destroy the client.
struct RoomEvents {
    std::function<void(int actor)> connected;  // hello answered: our actor number; the clock is ready
    std::function<void(const std::string& reason)> disconnected;  // also after a refused Connect
    // Created: we made the room and are its master. Joined rooms are followed by the room's scene,
    // properties and live views (loadScene, propertiesChanged, spawned and state), in that order.
    std::function<void(const std::string& room, bool created)> joinedRoom;
    // Codes are the ErrorCode values below; messages are for the log.
    std::function<void(int code, const std::string&message)> joinRandomFailed, createRoomFailed;
    std::function<void()> leftRoom;
    std::function<void(int actor)> playerEntered, playerLeft;
    std::function<void(int masterActor)> masterChanged;
    // The room's scene: the master's LoadScene reaches every member, the master too; a late
    // joiner gets the room's current scene right after joinedRoom.
    std::function<void(int sceneIndex)> loadScene;
    // Properties set by any member (ours too, once the server has merged them).
    std::function<void(const std::map<std::string, std::string>& changed)> propertiesChanged;
    std::function<void(const Spawned&)> spawned;  // ours too, with its view id
    std::function<void(std::uint32_t view)> despawned;
    std::function<void(std::uint32_t view, int owner)> ownerChanged;
    // A remote call of another member; `sender` is the caller's true actor number.
    std::function<void(int sender, std::uint32_t view, const std::string& method,
                       const std::vector<std::uint8_t>& arguments)>
        remoteCall;
    // A state of another member's view (already in the view's buffer, see SampleView).
    std::function<void(int sender, const ViewState&)> state;
    // Each answered clock ping: its round trip in seconds (for measurements; most games ignore it).
    std::function<void(double roundTrip)> clockSample;
    // Where the client's "ROOMS: ..." lines go (operations ignored, warnings from the server);
    // empty: standard error.
    std::function<void(const std::string& line)> log;
};

// Codes of joinRandomFailed and createRoomFailed.
enum ErrorCode : int {
    NoOpenRoom = 1,      // no visible, open room with a free place
    RoomNameTaken = 2,   // a room of that name exists
    InvalidOptions = 3,  // empty or too long a name, maxPlayers outside 1 to 64
    AlreadyInRoom = 4,   // leave the room first
    TooManyRooms = 5,    // the server holds as many rooms as it may
};

// The version of the messages in RoomMessages.fbs; a server refuses any other.
inline constexpr std::uint32_t PROTOCOL_VERSION = 1;

// The room service's client. It has no thread of its own: the game calls Service() once per frame
// and every event is delivered from inside it. Operations are queued and sent by the next
// Service(); those that need a connection or a room are ignored (and logged) without one.
class RoomClient {
public:
    explicit RoomClient(RoomEvents events);
    ~RoomClient();  // disconnects at once (the server sees the peer go)
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting (asynchronous): connected() or disconnected() follows from Service(). False
    // when the host name cannot be resolved or the socket cannot be made; disconnected() then
    // follows from the next Service() with the reason. A client that is connected or connecting
    // disconnects first.
    bool Connect(const std::string& host, int port, const std::string& title);
    // Leaves the service (and the room); disconnected("disconnected by the client") follows from
    // the next Service() if a connection was up or under way.
    void Disconnect();
    void Service();  // pump, once per frame

    void JoinRandomRoom();
    void CreateRoom(const RoomOptions& options);
    void LeaveRoom();                // leftRoom() follows; the client stays connected
    void LoadScene(int sceneIndex);  // master only (0 to 1023); others' calls are ignored by the server

    // Merged into the room's properties (keys 1 to 64 bytes, values at most 1024; a room holds at
    // most 64 keys and 8 KiB of keys and values: a call that would go beyond is ignored whole).
    // Readable at once through RoomProperty on this client, on the others once relayed.
    void SetRoomProperties(const std::map<std::string, std::string>& properties);
    [[nodiscard]] std::optional<std::string> RoomProperty(const std::string& key) const;

    // spawned() follows, on every client of the room (this one too, with the view's id). Only a
    // transferable view is handed to another member that asks for it.
    void Spawn(const std::string& templateName, const Pose& pose, int group, bool transferable = false);
    void Despawn(std::uint32_t view);  // our own views only
    // Requests for transferable views are granted in the order the server receives them: each
    // hands the view to its requester, and ownerChanged() reaches every member in that order. A
    // request for any other view is refused (nothing changes).
    void RequestOwnership(std::uint32_t view);
    // To the other members of the room (arguments at most 1024 bytes, method 1 to 64 bytes); view 0
    // names no view.
    void RemoteCall(std::uint32_t view, const std::string& method, const std::vector<std::uint8_t>& arguments);
    // Unreliable and sequenced, for views we own (the server drops the others). A time of 0 is
    // replaced by ServerTime().
    void SendState(const ViewState& state);

    [[nodiscard]] bool IsConnected() const;  // hello answered
    [[nodiscard]] bool InRoom() const;
    [[nodiscard]] int ActorNumber() const;  // 0 until connected
    [[nodiscard]] int MasterActor() const;  // 0 outside a room
    [[nodiscard]] bool IsMaster() const;
    [[nodiscard]] std::string RoomName() const;      // empty outside a room
    [[nodiscard]] std::vector<int> Players() const;  // members in the order they joined, us included
    [[nodiscard]] std::string Region() const;        // the server's region name; empty until connected

    // The shared clock, seconds: the server's time estimated from the ping exchange with the
    // smallest round trip among the last 16 (offset = server time + round trip / 2 - receive time).
    [[nodiscard]] double ServerTime() const;
    [[nodiscard]] bool ClockReady() const;   // at least one exchange answered (the hello is one)
    [[nodiscard]] double RoundTrip() const;  // seconds, of the exchange the clock is taken from
    // Seconds between clock pings once the first 8 are answered (default 0.5, at least 0.01); for
    // measurements, a game has no need to change it.
    void SetPingInterval(double seconds);

    // Views of the room as this client knows them.
    [[nodiscard]] std::optional<Spawned> View(std::uint32_t view) const;
    [[nodiscard]] std::vector<std::uint32_t> Views() const;  // in spawn order
    [[nodiscard]] bool IsMine(std::uint32_t view) const;     // owned by this client
    // The pose of another member's view at `time` (shared clock), from the buffer of its owner's
    // last states: interpolated between the two around it, extrapolated at most 0.2 s past the last,
    // the oldest or the last held beyond that. None for a view with no state yet.
    [[nodiscard]] std::optional<Pose> SampleView(std::uint32_t view, double time) const;
    // The last state received for a view (its parameters, pose and time).
    [[nodiscard]] std::optional<ViewState> LatestState(std::uint32_t view) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vexmoor::rooms
