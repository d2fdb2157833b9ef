#include "services/rooms/RoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/rooms/ClockEstimator.h"
#include "services/rooms/Enet.h"
#include "services/rooms/StateBuffer.h"
#include "services/rooms/Wire.h"

namespace vexmoor::rooms {
namespace {

// Until the clock has this many answers it pings often, then at a calm pace.
constexpr std::size_t EAGER_PINGS = 8;
constexpr double EAGER_PING_SECONDS = 0.05;
constexpr double PING_SECONDS = 0.5;
// A connection with no welcome by then is given up.
constexpr double CONNECT_TIMEOUT_SECONDS = 5;
// Properties go in sets that keep a packet well under what the server accepts.
constexpr std::size_t PROPERTY_SET_BYTES = MAX_CLIENT_PACKET_BYTES - 512;

}  // namespace

struct RoomClient::Impl {
    enum class Phase { Idle, Connecting, Connected };

    explicit Impl(RoomEvents given) : events(std::move(given)) {}

    RoomEvents events;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    Phase phase = Phase::Idle;
    std::string title;
    double connectStarted = 0;
    std::optional<std::string> pendingDisconnect;  // delivered by the next Service()
    std::string goodbye;                           // the server's reason, once it gave one

    int actor = 0;
    std::string region;
    ClockEstimator clock;
    double nextPing = 0;
    double pingInterval = PING_SECONDS;

    struct ViewEntry {
        Spawned spawned;
        StateBuffer buffer;
    };
    std::string room;  // empty outside a room
    std::vector<int> players;
    int master = 0;
    std::map<std::string, std::string> properties;
    std::map<std::uint32_t, ViewEntry> views;

    flatbuffers::FlatBufferBuilder builder{512};

    void Log(const std::string& line) const {
        if (events.log) {
            events.log("ROOMS: " + line);
        } else {
            std::fprintf(stderr, "ROOMS: %s\n", line.c_str());
        }
    }

    // Only once the hello is answered; otherwise `what` is logged as ignored.
    bool Ready(const char* what) const {
        if (phase == Phase::Connected) return true;
        Log(std::string(what) + " ignored: not connected");
        return false;
    }
    bool InRoom(const char* what) const {
        if (!Ready(what)) return false;
        if (!room.empty()) return true;
        Log(std::string(what) + " ignored: not in a room");
        return false;
    }

    void Send(Channel channel) {
        if (!peer) return;
        ENetPacket* packet = enet_packet_create(builder.GetBufferPointer(), builder.GetSize(),
                                                channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (packet && enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
    }

    void ClearRoom() {
        room.clear();
        players.clear();
        master = 0;
        properties.clear();
        views.clear();
    }

    // Drops the connection and everything known through it.
    void Close() {
        if (peer) enet_peer_disconnect_now(peer, 0);
        if (host) enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        phase = Phase::Idle;
        actor = 0;
        region.clear();
        clock.Reset();
        goodbye.clear();
        ClearRoom();
    }

    void Handle(ENetEvent& event, double now) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                builder.Clear();
                FinishMessage(builder, wire::CreateHelloDirect(builder, PROTOCOL_VERSION, title.c_str(), now));
                Send(Channel::Control);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                std::string reason = !goodbye.empty()             ? goodbye
                                     : phase == Phase::Connecting ? "the room service cannot be reached"
                                                                  : "the connection to the room service was lost";
                Close();
                if (events.disconnected) events.disconnected(reason);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const wire::Message* message =
                    ReadMessage({event.packet->data, event.packet->dataLength}, MAX_SERVER_PACKET_BYTES);
                if (message) {
                    Dispatch(*message, now);
                } else {
                    Log("a malformed packet from the server ignored");
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    static std::map<std::string, std::string> Properties(
        const flatbuffers::Vector<flatbuffers::Offset<wire::Property>>* list) {
        std::map<std::string, std::string> out;
        if (!list) return out;
        for (const wire::Property* property : *list) out[std::string(Text(property->key()))] = Text(property->value());
        return out;
    }

    // Each case updates what the client knows first and calls the game last: a callback may
    // disconnect (or even connect again), after which nothing of this message may be touched.
    void Dispatch(const wire::Message& message, double now) {
        switch (message.body_type()) {
            case wire::Body_Welcome: {
                if (phase != Phase::Connecting) return;
                const auto* welcome = message.body_as_Welcome();
                phase = Phase::Connected;
                actor = welcome->actor();
                region = Text(welcome->region());
                clock.AddSample(welcome->client_time(), welcome->server_time(), now);
                nextPing = now + EAGER_PING_SECONDS;
                if (events.connected) events.connected(actor);
                return;
            }
            case wire::Body_Goodbye:
                goodbye = Text(message.body_as_Goodbye()->reason());
                return;
            case wire::Body_Warning:
                Log("the server warns: " + std::string(Text(message.body_as_Warning()->reason())));
                return;
            case wire::Body_Pong: {
                const auto* pong = message.body_as_Pong();
                clock.AddSample(pong->client_time(), pong->server_time(), now);
                if (events.clockSample) events.clockSample(now - pong->client_time());
                return;
            }
            default:
                break;
        }
        if (phase != Phase::Connected) return;
        switch (message.body_type()) {
            case wire::Body_JoinedRoom: {
                const auto* joined = message.body_as_JoinedRoom();
                ClearRoom();
                room = Text(joined->room());
                if (joined->players()) players.assign(joined->players()->begin(), joined->players()->end());
                master = joined->master();
                if (events.joinedRoom) events.joinedRoom(room, joined->created());
                return;
            }
            case wire::Body_OperationFailed: {
                const auto* failed = message.body_as_OperationFailed();
                const std::string text(Text(failed->message()));
                Log("operation failed: " + text);
                auto& callback = failed->operation() == wire::Operation_CreateRoom ? events.createRoomFailed
                                                                                   : events.joinRandomFailed;
                if (callback) callback(failed->code(), text);
                return;
            }
            case wire::Body_LeftRoom:
                ClearRoom();
                if (events.leftRoom) events.leftRoom();
                return;
            default:
                break;
        }
        if (room.empty()) return;  // a state still on its way from the room we left
        switch (message.body_type()) {
            case wire::Body_PlayerEntered: {
                const int entered = message.body_as_PlayerEntered()->actor();
                players.push_back(entered);
                if (events.playerEntered) events.playerEntered(entered);
                return;
            }
            case wire::Body_PlayerLeft: {
                const int left = message.body_as_PlayerLeft()->actor();
                players.erase(std::remove(players.begin(), players.end(), left), players.end());
                if (events.playerLeft) events.playerLeft(left);
                return;
            }
            case wire::Body_MasterChanged:
                master = message.body_as_MasterChanged()->master();
                if (events.masterChanged) events.masterChanged(master);
                return;
            case wire::Body_LoadScene:
                if (events.loadScene) events.loadScene(message.body_as_LoadScene()->scene());
                return;
            case wire::Body_PropertiesChanged: {
                auto changed = Properties(message.body_as_PropertiesChanged()->properties());
                for (const auto& [key, value] : changed) properties[key] = value;
                if (events.propertiesChanged) events.propertiesChanged(changed);
                return;
            }
            case wire::Body_Spawned: {
                const auto* spawned = message.body_as_Spawned();
                if (!spawned->pose()) return;
                Spawned copy{spawned->view(),
                             spawned->owner(),
                             std::string(Text(spawned->template_name())),
                             FromWire(*spawned->pose()),
                             spawned->group(),
                             spawned->transferable()};
                views[copy.view].spawned = copy;
                if (events.spawned) events.spawned(copy);
                return;
            }
            case wire::Body_Despawned: {
                const std::uint32_t view = message.body_as_Despawned()->view();
                if (!views.erase(view)) return;
                if (events.despawned) events.despawned(view);
                return;
            }
            case wire::Body_OwnerChanged: {
                const auto* changed = message.body_as_OwnerChanged();
                auto found = views.find(changed->view());
                if (found == views.end()) return;
                found->second.spawned.owner = changed->owner();
                // The new owner's states start afresh; the old owner's would blend into them.
                found->second.buffer.Clear();
                if (events.ownerChanged) events.ownerChanged(changed->view(), changed->owner());
                return;
            }
            case wire::Body_RemoteCall: {
                const auto* call = message.body_as_RemoteCall();
                std::vector<std::uint8_t> arguments;
                if (call->arguments()) arguments.assign(call->arguments()->begin(), call->arguments()->end());
                if (events.remoteCall) {
                    events.remoteCall(call->sender(), call->view(), std::string(Text(call->method())), arguments);
                }
                return;
            }
            case wire::Body_ViewState: {
                const auto* state = message.body_as_ViewState();
                auto found = views.find(state->view());
                // One relayed just before a hand-over may arrive after it (the states' channel is not
                // the hand-overs'): only the present owner's states move its puppet.
                if (found == views.end() || !state->pose() || state->sender() != found->second.spawned.owner) return;
                ViewState copy{state->view(), FromWire(*state->pose()), {}, state->time()};
                if (state->parameters()) {
                    for (const wire::Parameter* parameter : *state->parameters()) {
                        copy.parameters.emplace_back(std::string(Text(parameter->name())), parameter->value());
                    }
                }
                found->second.buffer.Add(copy);
                if (events.state) events.state(state->sender(), copy);
                return;
            }
            default:
                return;
        }
    }
};

RoomClient::RoomClient(RoomEvents events) : impl_(std::make_unique<Impl>(std::move(events))) {}

RoomClient::~RoomClient() {
    impl_->Close();
}

bool RoomClient::Connect(const std::string& host, int port, const std::string& title) {
    Impl& c = *impl_;
    if (c.phase != Impl::Phase::Idle) Disconnect();
    auto refuse = [&](const std::string& why) {
        c.Log("cannot connect: " + why);
        c.pendingDisconnect = why;
        return false;
    };
    if (!EnsureEnet()) return refuse("ENet could not be initialised");
    if (port <= 0 || port > 65535) return refuse("port " + std::to_string(port) + " is out of range");
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return refuse("cannot resolve '" + host + "'");
    address.port = static_cast<enet_uint16>(port);
    c.host = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (!c.host) return refuse("cannot open a socket");
    c.peer = enet_host_connect(c.host, &address, CHANNEL_COUNT, 0);
    if (!c.peer) {
        c.Close();
        return refuse("cannot start a connection");
    }
    c.phase = Impl::Phase::Connecting;
    c.title = title;
    c.connectStarted = SteadySeconds();
    return true;
}

void RoomClient::Disconnect() {
    Impl& c = *impl_;
    if (c.phase == Impl::Phase::Idle) return;
    c.Close();
    c.pendingDisconnect = "disconnected by the client";
}

void RoomClient::Service() {
    Impl& c = *impl_;
    if (c.pendingDisconnect) {
        std::string reason = std::move(*c.pendingDisconnect);
        c.pendingDisconnect.reset();
        if (c.events.disconnected) c.events.disconnected(reason);
    }
    if (!c.host) return;
    ENetEvent event;
    // One receive, then what it brought; a callback may close the host under us.
    for (int result = enet_host_service(c.host, &event, 0); result > 0 && c.host;
         result = c.host ? enet_host_check_events(c.host, &event) : 0) {
        c.Handle(event, SteadySeconds());
    }
    if (!c.host) return;
    const double now = SteadySeconds();
    if (c.phase == Impl::Phase::Connecting && now - c.connectStarted > CONNECT_TIMEOUT_SECONDS) {
        c.Close();
        if (c.events.disconnected) c.events.disconnected("no answer from the room service");
        return;
    }
    if (c.phase == Impl::Phase::Connected && now >= c.nextPing) {
        c.builder.Clear();
        FinishMessage(c.builder, wire::CreatePing(c.builder, now));
        c.Send(Channel::State);
        c.nextPing = now + (c.clock.Samples() < EAGER_PINGS ? EAGER_PING_SECONDS : c.pingInterval);
    }
    enet_host_flush(c.host);
}

void RoomClient::JoinRandomRoom() {
    Impl& c = *impl_;
    if (!c.Ready("join random room")) return;
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateJoinRandom(c.builder));
    c.Send(Channel::Control);
}

void RoomClient::CreateRoom(const RoomOptions& options) {
    Impl& c = *impl_;
    if (!c.Ready("create room")) return;
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateCreateRoomDirect(c.builder, options.name.c_str(), options.visible,
                                                          options.open, options.maxPlayers));
    c.Send(Channel::Control);
}

void RoomClient::LeaveRoom() {
    Impl& c = *impl_;
    if (!c.InRoom("leave room")) return;
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateLeaveRoom(c.builder));
    c.Send(Channel::Control);
}

void RoomClient::LoadScene(int sceneIndex) {
    Impl& c = *impl_;
    if (!c.InRoom("load scene")) return;
    if (sceneIndex < 0 || sceneIndex > MAX_SCENE_INDEX) {
        c.Log("load scene ignored: index " + std::to_string(sceneIndex) + " out of range");
        return;
    }
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateLoadScene(c.builder, sceneIndex));
    c.Send(Channel::Control);
}

void RoomClient::SetRoomProperties(const std::map<std::string, std::string>& properties) {
    Impl& c = *impl_;
    if (!c.InRoom("set room properties")) return;
    std::vector<std::pair<const std::string*, const std::string*>> batch;
    std::size_t bytes = 0;
    auto flush = [&] {
        if (batch.empty()) return;
        c.builder.Clear();
        std::vector<flatbuffers::Offset<wire::Property>> list;
        list.reserve(batch.size());
        for (const auto& [key, value] : batch)
            list.push_back(wire::CreatePropertyDirect(c.builder, key->c_str(), value->c_str()));
        FinishMessage(c.builder, wire::CreateSetPropertiesDirect(c.builder, &list));
        c.Send(Channel::Control);
        batch.clear();
        bytes = 0;
    };
    std::map<std::string, std::string> merged = c.properties;
    for (const auto& [key, value] : properties) {
        if (key.empty() || key.size() > MAX_PROPERTY_KEY_BYTES || value.size() > MAX_PROPERTY_VALUE_BYTES) {
            c.Log("room properties ignored: the key or value of '" + key.substr(0, 64) + "' is too long");
            return;
        }
        merged[key] = value;
    }
    if (!FitsInARoom(merged)) {
        c.Log("room properties ignored: the room would hold more than 64 keys or 8 KiB");
        return;
    }
    c.properties = std::move(merged);
    for (const auto& [key, value] : properties) {
        const std::size_t size = key.size() + value.size() + 32;
        if (bytes + size > PROPERTY_SET_BYTES) flush();
        batch.emplace_back(&key, &value);
        bytes += size;
    }
    flush();
}

std::optional<std::string> RoomClient::RoomProperty(const std::string& key) const {
    auto found = impl_->properties.find(key);
    if (found == impl_->properties.end()) return std::nullopt;
    return found->second;
}

void RoomClient::Spawn(const std::string& templateName, const Pose& pose, int group, bool transferable) {
    Impl& c = *impl_;
    if (!c.InRoom("spawn")) return;
    if (templateName.empty() || templateName.size() > MAX_TEMPLATE_NAME_BYTES || group < 0 || group > MAX_GROUP) {
        c.Log("spawn of '" + templateName.substr(0, 64) + "' ignored: template name or group out of range");
        return;
    }
    const wire::Pose wirePose = ToWire(pose);
    if (!IsFinite(wirePose)) {
        c.Log("spawn of '" + templateName + "' ignored: the pose is not finite");
        return;
    }
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateSpawnDirect(c.builder, templateName.c_str(), &wirePose, group, c.room.c_str(),
                                                     transferable));
    c.Send(Channel::Control);
}

void RoomClient::Despawn(std::uint32_t view) {
    Impl& c = *impl_;
    if (!c.InRoom("despawn")) return;
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateDespawn(c.builder, view));
    c.Send(Channel::Control);
}

void RoomClient::RequestOwnership(std::uint32_t view) {
    Impl& c = *impl_;
    if (!c.InRoom("ownership request")) return;
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateRequestOwnership(c.builder, view));
    c.Send(Channel::Control);
}

void RoomClient::RemoteCall(std::uint32_t view, const std::string& method, const std::vector<std::uint8_t>& arguments) {
    Impl& c = *impl_;
    if (!c.InRoom("remote call")) return;
    if (method.empty() || method.size() > MAX_METHOD_BYTES || arguments.size() > MAX_ARGUMENT_BYTES) {
        c.Log("remote call '" + method.substr(0, 64) + "' ignored: method name or arguments too long");
        return;
    }
    c.builder.Clear();
    FinishMessage(c.builder, wire::CreateRemoteCallDirect(c.builder, view, method.c_str(), &arguments, c.actor));
    c.Send(Channel::Control);
}

void RoomClient::SendState(const ViewState& state) {
    Impl& c = *impl_;
    if (c.phase != Impl::Phase::Connected || c.room.empty()) return;  // every frame: not worth a log line
    const wire::Pose pose = ToWire(state.pose);
    if (!IsFinite(pose) || state.parameters.size() > MAX_PARAMETERS || !std::isfinite(state.time)) return;
    c.builder.Clear();
    std::vector<flatbuffers::Offset<wire::Parameter>> parameters;
    parameters.reserve(state.parameters.size());
    for (const auto& [name, value] : state.parameters) {
        if (name.empty() || name.size() > MAX_PARAMETER_NAME_BYTES || !std::isfinite(value)) continue;
        parameters.push_back(wire::CreateParameterDirect(c.builder, name.c_str(), value));
    }
    const double time = state.time != 0 ? state.time : ServerTime();
    FinishMessage(c.builder, wire::CreateViewStateDirect(c.builder, state.view, &pose, &parameters, time, c.actor));
    c.Send(Channel::State);
}

bool RoomClient::IsConnected() const {
    return impl_->phase == Impl::Phase::Connected;
}
bool RoomClient::InRoom() const {
    return !impl_->room.empty();
}
int RoomClient::ActorNumber() const {
    return impl_->actor;
}
int RoomClient::MasterActor() const {
    return impl_->master;
}
bool RoomClient::IsMaster() const {
    return InRoom() && impl_->master == impl_->actor;
}
std::string RoomClient::RoomName() const {
    return impl_->room;
}
std::vector<int> RoomClient::Players() const {
    return impl_->players;
}
std::string RoomClient::Region() const {
    return impl_->region;
}

double RoomClient::ServerTime() const {
    return impl_->clock.Ready() ? SteadySeconds() + impl_->clock.Offset() : 0;
}
bool RoomClient::ClockReady() const {
    return impl_->clock.Ready();
}
double RoomClient::RoundTrip() const {
    return impl_->clock.RoundTrip();
}
void RoomClient::SetPingInterval(double seconds) {
    impl_->pingInterval = std::max(seconds, 0.01);
}

std::optional<Spawned> RoomClient::View(std::uint32_t view) const {
    auto found = impl_->views.find(view);
    if (found == impl_->views.end()) return std::nullopt;
    return found->second.spawned;
}

std::vector<std::uint32_t> RoomClient::Views() const {
    std::vector<std::uint32_t> out;
    for (const auto& [id, entry] : impl_->views) out.push_back(id);
    return out;
}

bool RoomClient::IsMine(std::uint32_t view) const {
    auto found = impl_->views.find(view);
    return found != impl_->views.end() && found->second.spawned.owner == impl_->actor && impl_->actor != 0;
}

std::optional<Pose> RoomClient::SampleView(std::uint32_t view, double time) const {
    auto found = impl_->views.find(view);
    if (found == impl_->views.end()) return std::nullopt;
    return found->second.buffer.Sample(time);
}

std::optional<ViewState> RoomClient::LatestState(std::uint32_t view) const {
    auto found = impl_->views.find(view);
    if (found == impl_->views.end() || !found->second.buffer.Latest()) return std::nullopt;
    return *found->second.buffer.Latest();
}

}  // namespace vexmoor::rooms
