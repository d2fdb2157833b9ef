#include "services/rooms/RoomTestSupport.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "services/rooms/Enet.h"

namespace rooms_test {

using namespace vexmoor::rooms;

Pose TestPose(float x, float y, float z) {
    return Pose{{x, y, z}, {0, 0, 0.6f, 0.8f}};
}

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char digits[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
    return out;
}

}  // namespace

RecordingClient::RecordingClient() {
    RoomEvents events;
    auto add = [this](std::string line) {
        lines.push_back(line);
        if (onLine) onLine(line);
    };
    events.connected = [add](int actor) { add("connected " + std::to_string(actor)); };
    events.disconnected = [add](const std::string& reason) { add("disconnected " + reason); };
    events.joinedRoom = [add](const std::string& room, bool created) {
        add("joined " + room + (created ? " created" : " joined"));
    };
    events.joinRandomFailed = [add](int code, const std::string&) { add("join failed " + std::to_string(code)); };
    events.createRoomFailed = [add](int code, const std::string&) { add("create failed " + std::to_string(code)); };
    events.leftRoom = [add] { add("left room"); };
    events.playerEntered = [add](int actor) { add("entered " + std::to_string(actor)); };
    events.playerLeft = [add](int actor) { add("left " + std::to_string(actor)); };
    events.masterChanged = [add](int actor) { add("master " + std::to_string(actor)); };
    events.loadScene = [add](int scene) { add("scene " + std::to_string(scene)); };
    events.propertiesChanged = [add](const std::map<std::string, std::string>& changed) {
        std::string line = "properties ";
        for (const auto& [key, value] : changed) line += (line.size() > 11 ? "," : "") + key + "=" + value;
        add(line);
    };
    events.spawned = [this, add](const Spawned& spawned) {
        spawns.push_back(spawned);
        add("spawned " + std::to_string(spawned.view) + " " + spawned.templateName + " owner " +
            std::to_string(spawned.owner) + " group " + std::to_string(spawned.group));
    };
    events.despawned = [add](std::uint32_t view) { add("despawned " + std::to_string(view)); };
    events.ownerChanged = [add](std::uint32_t view, int owner) {
        add("owner " + std::to_string(view) + " " + std::to_string(owner));
    };
    events.remoteCall = [add](int sender, std::uint32_t view, const std::string& method,
                              const std::vector<std::uint8_t>& arguments) {
        add("call " + std::to_string(sender) + " " + std::to_string(view) + " " + method + " " + Hex(arguments));
    };
    events.state = [this, add](int sender, const ViewState& state) {
        states.push_back(state);
        char x[32];
        std::snprintf(x, sizeof x, "%g", state.pose.position[0]);
        add("state " + std::to_string(sender) + " " + std::to_string(state.view) + " " + x);
    };
    events.clockSample = [this](double roundTrip) { roundTrips.push_back(roundTrip); };
    events.log = [this](const std::string& line) { logLines.push_back(line); };
    client = std::make_unique<RoomClient>(std::move(events));
}

bool RecordingClient::Saw(const std::string& line) const {
    return IndexOf(line) >= 0;
}

int RecordingClient::IndexOf(const std::string& line) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) return static_cast<int>(i);
    }
    return -1;
}

std::size_t RecordingClient::CountStarting(const std::string& prefix) const {
    return Starting(prefix).size();
}

std::vector<std::string> RecordingClient::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

RawPeer::RawPeer(int port) {
    EnsureEnet();
    host_ = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    if (host_) peer_ = enet_host_connect(host_, &address, CHANNEL_COUNT, 0);
}

RawPeer::~RawPeer() {
    if (peer_ && connected_ && !disconnected_) enet_peer_disconnect_now(peer_, 0);
    if (host_) enet_host_destroy(host_);
}

void RawPeer::Send(std::span<const std::uint8_t> bytes, Channel channel) {
    if (!peer_ || disconnected_) return;
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void RawPeer::SendHello(std::uint32_t protocol, const std::string& title) {
    SendMessage([&](auto& b) { return wire::CreateHelloDirect(b, protocol, title.c_str(), 0.0); });
}

void RawPeer::Pump() {
    if (!host_) return;
    ENetEvent event;
    while (!disconnected_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                disconnected_ = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const wire::Message* message =
                    ReadMessage({event.packet->data, event.packet->dataLength}, MAX_SERVER_PACKET_BYTES);
                if (message) {
                    received_.push_back(message->body_type());
                    if (auto* goodbye = message->body_as_Goodbye()) goodbye_ = Text(goodbye->reason());
                    if (auto* welcome = message->body_as_Welcome()) actor_ = welcome->actor();
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

bool RawPeer::Received(wire::Body type) const {
    return Count(type) > 0;
}

std::size_t RawPeer::Count(wire::Body type) const {
    return static_cast<std::size_t>(std::count(received_.begin(), received_.end(), type));
}

void RoomServiceTest::SetUp() {
    settings_.log = [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
    };
    server_ = std::make_unique<RoomServer>(settings_);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    ASSERT_GT(server_->Port(), 0);
}

void RoomServiceTest::TearDown() {
    clients_.clear();
    raws_.clear();
    if (server_) server_->Stop();
}

RecordingClient& RoomServiceTest::Connected() {
    clients_.push_back(std::make_unique<RecordingClient>());
    RecordingClient& c = *clients_.back();
    EXPECT_TRUE(c.client->Connect("127.0.0.1", server_->Port(), settings_.title));
    EXPECT_TRUE(PumpUntil([&] { return c.client->IsConnected(); })) << "a client did not connect";
    return c;
}

RecordingClient& RoomServiceTest::InRoom(const std::string& room, bool create) {
    RecordingClient& c = Connected();
    if (create) {
        c.client->CreateRoom(RoomOptions{.name = room});
    } else {
        c.client->JoinRandomRoom();
    }
    EXPECT_TRUE(PumpUntil([&] { return c.client->InRoom(); })) << "a client did not get into " << room;
    EXPECT_EQ(c.client->RoomName(), room);
    return c;
}

RawPeer& RoomServiceTest::Raw() {
    raws_.push_back(std::make_unique<RawPeer>(server_->Port()));
    RawPeer& raw = *raws_.back();
    EXPECT_TRUE(PumpUntil([&] { return raw.Connected(); })) << "a raw peer did not connect";
    raw.SendHello();
    EXPECT_TRUE(PumpUntil([&] { return raw.Actor() != 0; })) << "a raw peer's hello was not answered";
    return raw;
}

RawPeer& RoomServiceTest::RawInRoom() {
    RawPeer& raw = Raw();
    raw.SendMessage([](auto& b) { return wire::CreateJoinRandom(b); });
    EXPECT_TRUE(PumpUntil([&] { return raw.Received(wire::Body_JoinedRoom); })) << "a raw peer did not join";
    return raw;
}

bool RoomServiceTest::PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        for (auto& c : clients_) c->client->Service();
        for (auto& raw : raws_) raw->Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void RoomServiceTest::PumpFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; }, seconds + 1);
}

std::vector<std::string> RoomServiceTest::ServerLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

bool RoomServiceTest::ServerLogged(const std::string& part) {
    for (const std::string& line : ServerLog()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace rooms_test
