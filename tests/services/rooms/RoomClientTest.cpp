// The client library's own behaviour: what it does without a connection or a room, and a game's
// callbacks calling it back from inside Service().
#include "services/rooms/RoomTestSupport.h"

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

using RoomClientTest = RoomServiceTest;

TEST_F(RoomClientTest, OperationsWithoutAConnectionOrARoomAreIgnoredAndLogged) {
    RecordingClient& idle = *clients_.emplace_back(std::make_unique<RecordingClient>());
    idle.client->JoinRandomRoom();
    idle.client->CreateRoom({.name = "Room1"});
    idle.client->Service();
    EXPECT_TRUE(idle.lines.empty());
    EXPECT_EQ(idle.logLines, (std::vector<std::string>{"ROOMS: join random room ignored: not connected",
                                                       "ROOMS: create room ignored: not connected"}));
    EXPECT_FALSE(idle.client->ClockReady());
    EXPECT_EQ(idle.client->ServerTime(), 0);
    EXPECT_EQ(idle.client->ActorNumber(), 0);

    RecordingClient& lonely = Connected();
    lonely.client->Spawn("Player", TestPose(0), 0);
    lonely.client->SetRoomProperties({{"StartTime", "1"}});
    lonely.client->LeaveRoom();
    EXPECT_EQ(lonely.logLines, (std::vector<std::string>{"ROOMS: spawn ignored: not in a room",
                                                         "ROOMS: set room properties ignored: not in a room",
                                                         "ROOMS: leave room ignored: not in a room"}));
    EXPECT_EQ(lonely.client->RoomProperty("StartTime"), std::nullopt);
}

// The lobby's way: look for a room, create one when none is free, try another name when it is
// taken, all from inside the callbacks.
TEST_F(RoomClientTest, CallbacksMayCallTheClientBack) {
    RecordingClient& other = Connected();
    other.client->CreateRoom({.name = "Room1", .open = false});
    ASSERT_TRUE(PumpUntil([&] { return other.client->InRoom(); }));

    clients_.push_back(std::make_unique<RecordingClient>());
    RecordingClient& lobby = *clients_.back();
    int attempt = 0;
    lobby.onLine = [&](const std::string& line) {
        if (line.rfind("connected", 0) == 0) lobby.client->JoinRandomRoom();
        if (line.rfind("join failed", 0) == 0 || line.rfind("create failed", 0) == 0) {
            lobby.client->CreateRoom({.name = "Room" + std::to_string(++attempt)});
        }
    };
    ASSERT_TRUE(lobby.client->Connect("127.0.0.1", server_->Port(), "vexmoor"));
    ASSERT_TRUE(PumpUntil([&] { return lobby.client->InRoom(); }));
    const std::string actor = std::to_string(lobby.client->ActorNumber());
    EXPECT_EQ(lobby.lines, (std::vector<std::string>{"connected " + actor, "join failed 1", "create failed 2",
                                                     "joined Room2 created"}));

    // Disconnecting from inside a callback ends the connection at once; the event follows from the
    // next Service(), and connecting again from inside that works too.
    lobby.onLine = [&](const std::string& line) {
        if (line == "master " + actor || line.rfind("entered", 0) == 0) lobby.client->Disconnect();
        if (line == "disconnected disconnected by the client") {
            lobby.client->Connect("127.0.0.1", server_->Port(), "vexmoor");
        }
    };
    RecordingClient& joiner = InRoom("Room2", false);
    ASSERT_TRUE(PumpUntil([&] { return lobby.CountStarting("connected") == 2 && lobby.client->IsConnected(); }));
    EXPECT_NE(lobby.client->ActorNumber(), std::stoi(actor));
    EXPECT_FALSE(lobby.client->InRoom());
    ASSERT_TRUE(PumpUntil([&] { return joiner.client->IsMaster(); }));
}

TEST_F(RoomClientTest, AFullPropertyTableReachesEveryoneAndMoreIsRefusedWhole) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    // Seven keys of a kilobyte: more than one packet holds, less than a room may.
    std::map<std::string, std::string> table;
    for (char k = 'a'; k < 'h'; ++k) table[std::string("Key") + k] = std::string(MAX_PROPERTY_VALUE_BYTES, k);
    a.client->SetRoomProperties(table);
    ASSERT_TRUE(PumpUntil([&] { return b.client->RoomProperty("Keyg").has_value(); }));
    EXPECT_GE(b.CountStarting("properties"), 2u);  // it came in more than one set
    for (const auto& [key, value] : table) EXPECT_EQ(b.client->RoomProperty(key), value) << key;

    RecordingClient& late = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return late.client->RoomProperty("Keyg").has_value(); }));
    EXPECT_EQ(late.CountStarting("properties"), 1u);
    for (const auto& [key, value] : table) EXPECT_EQ(late.client->RoomProperty(key), value) << key;

    // One kilobyte more would overflow the room: the client refuses it, and so does the server
    // when a client sends it anyway.
    a.client->SetRoomProperties({{"Keyh", std::string(MAX_PROPERTY_VALUE_BYTES, 'h')}, {"Small", "1"}});
    EXPECT_EQ(a.client->RoomProperty("Small"), std::nullopt);
    EXPECT_EQ(a.logLines.back(), "ROOMS: room properties ignored: the room would hold more than 64 keys or 8 KiB");
    RawPeer& raw = RawInRoom();
    raw.SendMessage([](auto& builder) {
        std::vector<flatbuffers::Offset<wire::Property>> list{
            wire::CreatePropertyDirect(builder, "Keyh", std::string(MAX_PROPERTY_VALUE_BYTES, 'h').c_str())};
        return wire::CreateSetPropertiesDirect(builder, &list);
    });
    ASSERT_TRUE(PumpUntil([&] { return ServerLogged("more properties than a room holds"); }));
    PumpFor(0.05);
    EXPECT_EQ(b.client->RoomProperty("Keyh"), std::nullopt);
    EXPECT_FALSE(raw.Disconnected());
}

}  // namespace
}  // namespace rooms_test
