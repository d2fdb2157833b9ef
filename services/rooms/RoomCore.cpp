#include "services/rooms/RoomCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexmoor::rooms {
namespace {

// A peer that stays within its budgets this long after a warning is forgiven.
constexpr double WARNING_MEMORY_SECONDS = 5;
// Refused messages logged per peer (a hostile peer could otherwise fill the log).
constexpr int DROPS_LOGGED = 3;
// A peer warned for its message rate that still sends this many seconds' worth of its budget more
// (a bucketful: the bucket holds half a second) is cut off at once, grace or not.
constexpr double FLOOD_BUCKETS = 0.5;

bool Within(const flatbuffers::String* text, std::size_t least, std::size_t most) {
    const std::size_t size = text ? text->size() : 0;
    return size >= least && size <= most;
}

std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text.substr(0, 64)) out += (c >= 0x20 && c != 0x7f) ? c : '?';
    return out + (text.size() > 64 ? "...'" : "'");
}

}  // namespace

RoomCore::RoomCore(RoomServerSettings settings, Transport& transport)
    : settings_(std::move(settings)), transport_(transport) {}

void RoomCore::Log(const std::string& line) const {
    if (settings_.log) {
        settings_.log("ROOMS: " + line);
    } else {
        std::fprintf(stderr, "ROOMS: %s\n", line.c_str());
    }
}

void RoomCore::Connected(PeerId id, double now) {
    Peer& peer = peers_[id];
    peer = Peer{};
    peer.id = id;
    peer.connectedAt = now;
    // Half a second's worth at once: a burst that long passes, a flood drains it quickly.
    peer.messages = TokenBucket(settings_.messagesPerSecond, settings_.messagesPerSecond / 2, now);
    peer.bytes = TokenBucket(settings_.bytesPerSecond, settings_.bytesPerSecond / 2, now);
}

void RoomCore::Disconnected(PeerId id, double /*now*/) {
    auto found = peers_.find(id);
    if (found == peers_.end()) return;
    if (found->second.welcomed) Log("actor " + std::to_string(id) + " disconnected");
    Leave(found->second, false);
    peers_.erase(found);
}

void RoomCore::Tick(double now) {
    scratch_.clear();
    for (auto& [id, peer] : peers_) {
        if (!peer.welcomed && now - peer.connectedAt >= settings_.helloTimeoutSeconds) scratch_.push_back(id);
    }
    for (PeerId id : std::vector<PeerId>(scratch_)) CutOff(peers_.at(id), "no hello in time");
}

void RoomCore::Shutdown() {
    std::vector<PeerId> ids;
    for (auto& [id, peer] : peers_) ids.push_back(id);
    for (PeerId id : ids) {
        builder_.Clear();
        FinishMessage(builder_, wire::CreateGoodbyeDirect(builder_, "the server is shutting down"));
        SendTo(id, Channel::Control);
        transport_.Disconnect(id);
    }
    peers_.clear();
    rooms_.clear();
    viewRooms_.clear();
}

void RoomCore::Receive(PeerId id, Channel channel, std::span<const std::uint8_t> bytes, double now) {
    auto found = peers_.find(id);
    if (found == peers_.end()) return;  // cut off already, or never connected
    Peer& peer = found->second;
    if (bytes.size() > MAX_CLIENT_PACKET_BYTES) {
        ++messagesDropped_;
        CutOff(peer, "packet of " + std::to_string(bytes.size()) + " bytes is too large");
        return;
    }
    if (!WithinBudget(peer, bytes.size(), now)) return;
    const wire::Message* message = ReadMessage(bytes, MAX_CLIENT_PACKET_BYTES);
    if (!message || message->body_type() == wire::Body_NONE || message->body_type() > wire::Body_MAX ||
        !message->body()) {
        ++messagesDropped_;
        CutOff(peer, "malformed packet");
        return;
    }
    ++messagesIn_;
    Dispatch(peer, channel, *message, now);
}

bool RoomCore::WithinBudget(Peer& peer, std::size_t bytes, double now) {
    // Both buckets are charged whatever the other says, so that neither fills up during a flood.
    const bool messages = peer.messages.Take(1, now);
    const bool volume = peer.bytes.Take(static_cast<double>(bytes), now);
    if (messages && volume) {
        if (peer.warnedAt >= 0 && now - peer.lastOverAt >= WARNING_MEMORY_SECONDS) peer.warnedAt = -1;
        return true;
    }
    ++messagesDropped_;
    peer.lastOverAt = now;
    if (peer.warnedAt < 0) {
        peer.warnedAt = now;
        peer.refusedSinceWarning = 0;
        const std::string reason = messages ? "too many bytes per second" : "too many messages per second";
        Log("actor " + std::to_string(peer.id) + " warned: " + reason);
        builder_.Clear();
        FinishMessage(builder_, wire::CreateWarningDirect(builder_, reason.c_str()));
        SendTo(peer.id, Channel::Control);
    } else if (now - peer.warnedAt >= settings_.graceSeconds ||
               ++peer.refusedSinceWarning >= settings_.messagesPerSecond * FLOOD_BUCKETS) {
        // Refused a bucketful more after the warning, within the grace: no burst sends that much.
        // Every packet of a flood is still received and read on the server's one thread, so the
        // sooner it ends the less the others wait for the server.
        CutOff(peer, "over budget");
    }
    return false;
}

void RoomCore::CutOff(Peer& peer, const std::string& reason) {
    const PeerId id = peer.id;
    Log(std::string("cut off ") + (peer.welcomed ? "actor " : "peer ") + std::to_string(id) + ": " + reason);
    ++peersCutOff_;
    builder_.Clear();
    FinishMessage(builder_, wire::CreateGoodbyeDirect(builder_, reason.c_str()));
    SendTo(id, Channel::Control);
    Leave(peer, false);
    peers_.erase(id);
    transport_.Disconnect(id);
}

void RoomCore::Drop(Peer& peer, const std::string& why) {
    ++messagesDropped_;
    if (peer.dropsLogged < DROPS_LOGGED) {
        ++peer.dropsLogged;
        Log("ignored from actor " + std::to_string(peer.id) + ": " + why);
    }
}

void RoomCore::Fail(Peer& peer, wire::Operation operation, int code, const std::string& message) {
    builder_.Clear();
    FinishMessage(builder_, wire::CreateOperationFailedDirect(builder_, operation, code, message.c_str()));
    SendTo(peer.id, Channel::Control);
}

void RoomCore::SendTo(PeerId peer, Channel channel) {
    transport_.Send(std::span<const PeerId>(&peer, 1), channel, {builder_.GetBufferPointer(), builder_.GetSize()});
}

void RoomCore::SendToRoom(const Room& room, Channel channel, PeerId except) {
    scratch_.clear();
    for (PeerId member : room.members) {
        if (member != except) scratch_.push_back(member);
    }
    if (!scratch_.empty()) transport_.Send(scratch_, channel, {builder_.GetBufferPointer(), builder_.GetSize()});
}

RoomCore::View* RoomCore::FindView(Room& room, std::uint32_t view) {
    auto found = room.views.find(view);
    return found == room.views.end() ? nullptr : &found->second;
}

void RoomCore::Dispatch(Peer& peer, Channel /*channel*/, const wire::Message& message, double now) {
    const wire::Body type = message.body_type();
    if (!peer.welcomed) {
        if (type != wire::Body_Hello) {
            CutOff(peer, "a hello must come first");
            return;
        }
        Hello(peer, message.body_as_Hello(), now);
        return;
    }
    switch (type) {
        case wire::Body_Ping: {
            builder_.Clear();
            FinishMessage(builder_, wire::CreatePong(builder_, message.body_as_Ping()->client_time(), now));
            SendTo(peer.id, Channel::State);
            return;
        }
        case wire::Body_JoinRandom:
            JoinRandom(peer);
            return;
        case wire::Body_CreateRoom:
            CreateRoom(peer, *message.body_as_CreateRoom());
            return;
        case wire::Body_LeaveRoom:
            if (peer.room) Leave(peer, true);
            return;
        case wire::Body_LoadScene:
            LoadScene(peer, *message.body_as_LoadScene());
            return;
        case wire::Body_SetProperties:
            SetProperties(peer, *message.body_as_SetProperties());
            return;
        case wire::Body_Spawn:
            Spawn(peer, *message.body_as_Spawn());
            return;
        case wire::Body_Despawn:
            Despawn(peer, *message.body_as_Despawn());
            return;
        case wire::Body_RequestOwnership:
            RequestOwnership(peer, *message.body_as_RequestOwnership());
            return;
        case wire::Body_RemoteCall:
            RemoteCall(peer, *message.body_as_RemoteCall());
            return;
        case wire::Body_ViewState:
            State(peer, *message.body_as_ViewState());
            return;
        case wire::Body_Hello:
            CutOff(peer, "a second hello");
            return;
        default:
            CutOff(peer, std::string("a ") + wire::EnumNameBody(type) + " is not for the server");
            return;
    }
}

void RoomCore::Hello(Peer& peer, const wire::Hello* hello, double now) {
    if (hello->protocol() != PROTOCOL_VERSION) {
        CutOff(peer, "protocol version " + std::to_string(hello->protocol()) +
                         " is not served here (this server speaks " + std::to_string(PROTOCOL_VERSION) + ")");
        return;
    }
    if (!Within(hello->title(), 1, MAX_TITLE_BYTES) || Text(hello->title()) != settings_.title) {
        CutOff(peer, "title " + Quoted(Text(hello->title())) + " is not served here");
        return;
    }
    peer.welcomed = true;
    builder_.Clear();
    FinishMessage(builder_, wire::CreateWelcomeDirect(builder_, static_cast<int>(peer.id), now, hello->client_time(),
                                                      settings_.region.c_str()));
    SendTo(peer.id, Channel::Control);
    Log("actor " + std::to_string(peer.id) + " connected");
}

void RoomCore::JoinRandom(Peer& peer) {
    if (peer.room) {
        Fail(peer, wire::Operation_JoinRandom, AlreadyInRoom, "Already in room " + Quoted(peer.room->name));
        return;
    }
    std::vector<Room*> open;
    for (auto& [name, room] : rooms_) {
        if (room.visible && room.open && static_cast<int>(room.members.size()) < room.maxPlayers) open.push_back(&room);
    }
    if (open.empty()) {
        Fail(peer, wire::Operation_JoinRandom, NoOpenRoom, "No open room has a free place");
        return;
    }
    Join(peer, *open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random_)], false);
}

void RoomCore::CreateRoom(Peer& peer, const wire::CreateRoom& create) {
    const std::string name(Text(create.name()));
    const bool badName = !Within(create.name(), 1, MAX_ROOM_NAME_BYTES) || name.find('\0') != std::string::npos;
    const bool badSize = create.max_players() < 1 || create.max_players() > MAX_ROOM_PLAYERS;
    if (peer.room) {
        Fail(peer, wire::Operation_CreateRoom, AlreadyInRoom, "Already in room " + Quoted(peer.room->name));
    } else if (badName || badSize) {
        Fail(peer, wire::Operation_CreateRoom, InvalidOptions,
             badName ? "A room name has 1 to " + std::to_string(MAX_ROOM_NAME_BYTES) + " bytes"
                     : "A room holds 1 to " + std::to_string(MAX_ROOM_PLAYERS) + " players");
    } else if (rooms_.count(name)) {
        Fail(peer, wire::Operation_CreateRoom, RoomNameTaken, "A room named " + Quoted(name) + " exists already");
    } else if (static_cast<int>(rooms_.size()) >= settings_.maxRooms) {
        Fail(peer, wire::Operation_CreateRoom, TooManyRooms, "The server holds as many rooms as it may");
    } else {
        Room& room = rooms_[name];
        room.name = name;
        room.visible = create.visible();
        room.open = create.open();
        room.maxPlayers = create.max_players();
        room.master = peer.id;
        Log("actor " + std::to_string(peer.id) + " created room " + Quoted(name));
        Join(peer, room, true);
    }
}

void RoomCore::Join(Peer& peer, Room& room, bool created) {
    room.members.push_back(peer.id);
    peer.room = &room;

    builder_.Clear();
    std::vector<int> players(room.members.begin(), room.members.end());
    FinishMessage(builder_, wire::CreateJoinedRoomDirect(builder_, room.name.c_str(), created, &players,
                                                         static_cast<int>(room.master)));
    SendTo(peer.id, Channel::Control);

    builder_.Clear();
    FinishMessage(builder_, wire::CreatePlayerEntered(builder_, static_cast<int>(peer.id)));
    SendToRoom(room, Channel::Control, peer.id);

    // A late joiner catches up in the order a member saw it happen: scene, properties, views.
    if (room.scene >= 0) {
        builder_.Clear();
        FinishMessage(builder_, wire::CreateLoadScene(builder_, room.scene));
        SendTo(peer.id, Channel::Control);
    }
    if (!room.properties.empty()) {
        builder_.Clear();
        std::vector<flatbuffers::Offset<wire::Property>> properties;
        for (const auto& [key, value] : room.properties) {
            properties.push_back(wire::CreatePropertyDirect(builder_, key.c_str(), value.c_str()));
        }
        FinishMessage(builder_, wire::CreatePropertiesChangedDirect(builder_, 0, &properties));
        SendTo(peer.id, Channel::Control);
    }
    for (const auto& [id, view] : room.views) {
        builder_.Clear();
        FinishMessage(builder_,
                      wire::CreateSpawnedDirect(builder_, id, static_cast<int>(view.owner), view.templateName.c_str(),
                                                &view.pose, view.group, view.transferable));
        SendTo(peer.id, Channel::Control);
        // The last state goes reliably, behind its spawn, so that the puppet never shows up
        // somewhere it is not.
        if (!view.lastState.empty()) {
            transport_.Send(std::span<const PeerId>(&peer.id, 1), Channel::Control, view.lastState);
        }
    }
}

void RoomCore::Leave(Peer& peer, bool tell) {
    Room* room = peer.room;
    if (!room) return;
    peer.room = nullptr;
    room->members.erase(std::find(room->members.begin(), room->members.end(), peer.id));
    const bool masterLeft = room->master == peer.id && !room->members.empty();
    if (masterLeft) room->master = room->members.front();

    // Its own views go with it: nobody else simulates them. The shared ones it held stay in the
    // room, with its master.
    for (auto it = room->views.begin(); it != room->views.end();) {
        if (it->second.owner != peer.id) {
            ++it;
            continue;
        }
        if (it->second.transferable && !room->members.empty()) {
            it->second.owner = room->master;
            builder_.Clear();
            FinishMessage(builder_, wire::CreateOwnerChanged(builder_, it->first, static_cast<int>(room->master)));
            SendToRoom(*room, Channel::Control);
            ++it;
            continue;
        }
        builder_.Clear();
        FinishMessage(builder_, wire::CreateDespawned(builder_, it->first));
        SendToRoom(*room, Channel::Control);
        viewRooms_.erase(it->first);
        it = room->views.erase(it);
    }
    builder_.Clear();
    FinishMessage(builder_, wire::CreatePlayerLeft(builder_, static_cast<int>(peer.id)));
    SendToRoom(*room, Channel::Control);
    if (masterLeft) {
        builder_.Clear();
        FinishMessage(builder_, wire::CreateMasterChanged(builder_, static_cast<int>(room->master)));
        SendToRoom(*room, Channel::Control);
    }
    if (tell) {
        builder_.Clear();
        FinishMessage(builder_, wire::CreateLeftRoom(builder_));
        SendTo(peer.id, Channel::Control);
    }
    if (room->members.empty()) {
        for (const auto& [id, view] : room->views) viewRooms_.erase(id);
        const std::string name = room->name;
        Log("room " + Quoted(name) + " closed");
        rooms_.erase(name);
    }
}

void RoomCore::LoadScene(Peer& peer, const wire::LoadScene& load) {
    if (load.scene() < 0 || load.scene() > MAX_SCENE_INDEX) {
        CutOff(peer, "scene index " + std::to_string(load.scene()) + " out of range");
        return;
    }
    if (!peer.room) return Drop(peer, "scene load outside a room");
    if (peer.room->master != peer.id) return Drop(peer, "scene load by a member that is not the master");
    peer.room->scene = load.scene();
    builder_.Clear();
    FinishMessage(builder_, wire::CreateLoadScene(builder_, load.scene()));
    SendToRoom(*peer.room, Channel::Control);
}

void RoomCore::SetProperties(Peer& peer, const wire::SetProperties& set) {
    const auto* properties = set.properties();
    if (!properties || properties->size() == 0 || properties->size() > MAX_ROOM_PROPERTIES) {
        CutOff(peer, "a property set of 1 to " + std::to_string(MAX_ROOM_PROPERTIES) + " properties expected");
        return;
    }
    for (const wire::Property* property : *properties) {
        if (!Within(property->key(), 1, MAX_PROPERTY_KEY_BYTES) ||
            !Within(property->value(), 0, MAX_PROPERTY_VALUE_BYTES)) {
            CutOff(peer, "a property key or value of a size out of bounds");
            return;
        }
    }
    if (!peer.room) return Drop(peer, "properties outside a room");
    Room& room = *peer.room;
    std::map<std::string, std::string> merged = room.properties;
    for (const wire::Property* property : *properties) {
        merged[std::string(Text(property->key()))] = Text(property->value());
    }
    if (!FitsInARoom(merged)) return Drop(peer, "more properties than a room holds");
    room.properties = std::move(merged);
    builder_.Clear();
    std::vector<flatbuffers::Offset<wire::Property>> relayed;
    for (const wire::Property* property : *properties) {
        const std::string key(Text(property->key()));
        const std::string value(Text(property->value()));
        relayed.push_back(wire::CreatePropertyDirect(builder_, key.c_str(), value.c_str()));
    }
    FinishMessage(builder_, wire::CreatePropertiesChangedDirect(builder_, static_cast<int>(peer.id), &relayed));
    SendToRoom(room, Channel::Control);
}

void RoomCore::Spawn(Peer& peer, const wire::Spawn& spawn) {
    if (!Within(spawn.template_name(), 1, MAX_TEMPLATE_NAME_BYTES) || !spawn.pose() || !IsFinite(*spawn.pose()) ||
        spawn.group() < 0 || spawn.group() > MAX_GROUP || !Within(spawn.room(), 0, MAX_ROOM_NAME_BYTES)) {
        CutOff(peer, "a spawn with a template name, pose or group out of bounds");
        return;
    }
    if (!peer.room) return Drop(peer, "spawn outside a room");
    Room& room = *peer.room;
    if (spawn.room() && Text(spawn.room()) != room.name) {
        return Drop(peer, "spawn into room " + Quoted(Text(spawn.room())) + ", not its own");
    }
    const auto owned = std::count_if(room.views.begin(), room.views.end(),
                                     [&](const auto& entry) { return entry.second.owner == peer.id; });
    if (room.views.size() >= MAX_VIEWS_PER_ROOM || static_cast<std::size_t>(owned) >= MAX_VIEWS_PER_ACTOR) {
        return Drop(peer, "more views than a room or a member may have");
    }
    const std::uint32_t id = nextView_++;
    if (nextView_ == 0) nextView_ = 1;
    View& view = room.views[id];
    view.id = id;
    view.owner = peer.id;
    view.templateName = std::string(Text(spawn.template_name()));
    view.pose = *spawn.pose();
    view.group = spawn.group();
    view.transferable = spawn.transferable();
    viewRooms_[id] = &room;
    builder_.Clear();
    FinishMessage(builder_,
                  wire::CreateSpawnedDirect(builder_, id, static_cast<int>(peer.id), view.templateName.c_str(),
                                            &view.pose, view.group, view.transferable));
    SendToRoom(room, Channel::Control);
}

void RoomCore::Despawn(Peer& peer, const wire::Despawn& despawn) {
    if (!peer.room) return Drop(peer, "despawn outside a room");
    View* view = FindView(*peer.room, despawn.view());
    if (!view || view->owner != peer.id) return Drop(peer, "despawn of a view it does not own");
    peer.room->views.erase(despawn.view());
    viewRooms_.erase(despawn.view());
    builder_.Clear();
    FinishMessage(builder_, wire::CreateDespawned(builder_, despawn.view()));
    SendToRoom(*peer.room, Channel::Control);
}

void RoomCore::RequestOwnership(Peer& peer, const wire::RequestOwnership& request) {
    if (!peer.room) return Drop(peer, "ownership request outside a room");
    View* view = FindView(*peer.room, request.view());
    if (!view) return Drop(peer, "ownership request for a view not in its room");
    if (view->owner == peer.id) return;
    // A player's view is its client's alone: only what its spawner made shareable changes hands.
    if (!view->transferable) {
        return Drop(peer,
                    "ownership request for view " + std::to_string(request.view()) + ", which is not transferable");
    }
    // First come, first served: each request is granted as it arrives, and every member hears of
    // the hand-overs in that same order.
    view->owner = peer.id;
    builder_.Clear();
    FinishMessage(builder_, wire::CreateOwnerChanged(builder_, request.view(), static_cast<int>(peer.id)));
    SendToRoom(*peer.room, Channel::Control);
}

void RoomCore::RemoteCall(Peer& peer, const wire::RemoteCall& call) {
    if (call.sender() != 0 && call.sender() != static_cast<int>(peer.id)) {
        CutOff(peer, "a remote call as actor " + std::to_string(call.sender()));
        return;
    }
    const std::size_t arguments = call.arguments() ? call.arguments()->size() : 0;
    if (!Within(call.method(), 1, MAX_METHOD_BYTES) || arguments > MAX_ARGUMENT_BYTES) {
        CutOff(peer, "a remote call with a method name or arguments out of bounds");
        return;
    }
    if (!peer.room) return Drop(peer, "remote call outside a room");
    if (call.view() != 0 && !FindView(*peer.room, call.view())) {
        return Drop(peer, "remote call on view " + std::to_string(call.view()) + ", not in its room");
    }
    builder_.Clear();
    const auto method = builder_.CreateString(call.method());
    const auto bytes = builder_.CreateVector(call.arguments() ? call.arguments()->data() : nullptr, arguments);
    FinishMessage(builder_, wire::CreateRemoteCall(builder_, call.view(), method, bytes, static_cast<int>(peer.id)));
    SendToRoom(*peer.room, Channel::Control, peer.id);
}

void RoomCore::State(Peer& peer, const wire::ViewState& state) {
    if (state.sender() != 0 && state.sender() != static_cast<int>(peer.id)) {
        CutOff(peer, "a state as actor " + std::to_string(state.sender()));
        return;
    }
    const auto* parameters = state.parameters();
    bool bounded = state.pose() && IsFinite(*state.pose()) && std::isfinite(state.time()) &&
                   (!parameters || parameters->size() <= MAX_PARAMETERS);
    if (bounded && parameters) {
        for (const wire::Parameter* parameter : *parameters) {
            bounded =
                bounded && Within(parameter->name(), 1, MAX_PARAMETER_NAME_BYTES) && std::isfinite(parameter->value());
        }
    }
    if (!bounded) {
        CutOff(peer, "a state with a pose, time or parameters out of bounds");
        return;
    }
    if (!peer.room) return Drop(peer, "state outside a room");
    View* view = FindView(*peer.room, state.view());
    // Not a fault on its own: a state sent just before a hand-over arrives after it.
    if (!view || view->owner != peer.id)
        return Drop(peer, "state for view " + std::to_string(state.view()) + " it does not own");
    builder_.Clear();
    std::vector<flatbuffers::Offset<wire::Parameter>> relayed;
    if (parameters) {
        relayed.reserve(parameters->size());
        for (const wire::Parameter* parameter : *parameters) {
            relayed.push_back(
                wire::CreateParameter(builder_, builder_.CreateString(parameter->name()), parameter->value()));
        }
    }
    FinishMessage(builder_, wire::CreateViewStateDirect(builder_, state.view(), state.pose(), &relayed, state.time(),
                                                        static_cast<int>(peer.id)));
    view->lastState.assign(builder_.GetBufferPointer(), builder_.GetBufferPointer() + builder_.GetSize());
    SendToRoom(*peer.room, Channel::State, peer.id);
}

}  // namespace vexmoor::rooms
