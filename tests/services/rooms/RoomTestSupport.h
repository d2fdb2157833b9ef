// The room service's tests run against the real server (in-process RoomServer on an ephemeral
// loopback port, or the vexmoor-rooms executable) with RoomClient instances pumped by the test, and
// raw ENet peers for the hostile cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"
#include "services/rooms/Wire.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace rooms_test {

using vexmoor::rooms::Pose;
using vexmoor::rooms::RoomClient;
using vexmoor::rooms::RoomOptions;
using vexmoor::rooms::Spawned;
using vexmoor::rooms::ViewState;

// A pose with every component distinct, so that a mixed-up field shows.
Pose TestPose(float x, float y = 2, float z = 3);

// A RoomClient whose events are written down as lines, in the order they came:
//   "connected A", "disconnected REASON", "joined ROOM created|joined", "join failed CODE",
//   "create failed CODE", "left room", "entered A", "left A", "master A", "scene N",
//   "properties K=V,K=V", "spawned VIEW TEMPLATE owner A group G", "despawned VIEW",
//   "owner VIEW A", "call SENDER VIEW METHOD ARGS-IN-HEX", "state SENDER VIEW X".
class RecordingClient {
public:
    RecordingClient();
    RecordingClient(const RecordingClient&) = delete;
    RecordingClient& operator=(const RecordingClient&) = delete;

    [[nodiscard]] bool Saw(const std::string& line) const;
    [[nodiscard]] std::size_t CountStarting(const std::string& prefix) const;
    // The lines starting with `prefix`, in order.
    [[nodiscard]] std::vector<std::string> Starting(const std::string& prefix) const;
    // The position of `line` in the record, or -1.
    [[nodiscard]] int IndexOf(const std::string& line) const;

    std::vector<std::string> lines;
    std::vector<std::string> logLines;  // the client's own "ROOMS: ..." lines
    // Called with each line just written down, from inside the event: a test may call the client
    // from here as a game's callback would.
    std::function<void(const std::string& line)> onLine;
    std::vector<Spawned> spawns;
    std::vector<ViewState> states;
    std::vector<double> roundTrips;
    std::unique_ptr<RoomClient> client;
};

// An ENet peer that speaks whatever bytes it is given: the hostile client.
class RawPeer {
public:
    explicit RawPeer(int port);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void Send(std::span<const std::uint8_t> bytes, vexmoor::rooms::Channel channel = vexmoor::rooms::Channel::Control);
    // Builds and sends one message with `body` made by `make` on a fresh builder.
    template <typename Make>
    void SendMessage(Make make, vexmoor::rooms::Channel channel = vexmoor::rooms::Channel::Control) {
        flatbuffers::FlatBufferBuilder builder;
        Send(vexmoor::rooms::FinishMessage(builder, make(builder)), channel);
    }
    void SendHello(std::uint32_t protocol = vexmoor::rooms::PROTOCOL_VERSION, const std::string& title = "vexmoor");
    void Pump();

    [[nodiscard]] bool Connected() const { return connected_; }
    [[nodiscard]] bool Disconnected() const { return disconnected_; }
    [[nodiscard]] const std::string& Goodbye() const { return goodbye_; }
    [[nodiscard]] int Actor() const { return actor_; }
    [[nodiscard]] bool Received(vexmoor::rooms::wire::Body type) const;
    [[nodiscard]] std::size_t Count(vexmoor::rooms::wire::Body type) const;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool disconnected_ = false;
    std::string goodbye_;
    int actor_ = 0;
    std::vector<vexmoor::rooms::wire::Body> received_;
};

// A server of its own per test, and helpers to connect clients and pump everything.
class RoomServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings the server starts with; a derived fixture may change them in its constructor.
    vexmoor::rooms::RoomServerSettings settings_;

    // A new client, connected (the test fails if it does not connect).
    RecordingClient& Connected();
    // A new client that is in `room`: created by it when `create`, else joined by name through a
    // random join (the test makes sure `room` is the only open one).
    RecordingClient& InRoom(const std::string& room, bool create);
    // A raw peer whose hello is answered.
    RawPeer& Raw();
    // A raw peer that is in the room `room` (joined at random: it must be the only open one).
    RawPeer& RawInRoom();

    // Pumps every client and raw peer until `done` or `seconds` pass; returns `done()`.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5);
    // Pumps everything for `seconds` (to give what should not arrive the time to do so).
    void PumpFor(double seconds);
    [[nodiscard]] std::vector<std::string> ServerLog();
    [[nodiscard]] bool ServerLogged(const std::string& part);

    std::unique_ptr<vexmoor::rooms::RoomServer> server_;
    std::vector<std::unique_ptr<RecordingClient>> clients_;
    std::vector<std::unique_ptr<RawPeer>> raws_;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace rooms_test
