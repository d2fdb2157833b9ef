// Hostile clients: raw ENet peers sending crafted bytes. Each is ignored or cut off, and the other
// clients see nothing of it but, when it is cut off, its leaving.
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "services/rooms/RoomTestSupport.h"

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

using Bytes = std::vector<std::uint8_t>;

template <typename Make>
Bytes Encode(Make make) {
    flatbuffers::FlatBufferBuilder builder;
    auto bytes = FinishMessage(builder, make(builder));
    return Bytes(bytes.begin(), bytes.end());
}

Bytes WithBody(wire::Body type) {
    flatbuffers::FlatBufferBuilder builder;
    const auto body = wire::CreateLeaveRoom(builder);
    builder.Finish(wire::CreateMessage(builder, type, type == wire::Body_NONE ? 0 : body.Union()));
    return Bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

wire::Pose WirePose(float x) {
    return ToWire(TestPose(x));
}

class RoomServerHostileTest : public RoomServiceTest {
protected:
    // Two honest members of "Room1" and the hostile one among them.
    void SetUpRoom() {
        a_ = &InRoom("Room1", true);
        b_ = &InRoom("Room1", false);
        a_->client->Spawn("Player", TestPose(1), 0);
        ASSERT_TRUE(PumpUntil([&] { return b_->spawns.size() == 1; }));
        view_ = a_->spawns[0].view;
        raw_ = &RawInRoom();
        ASSERT_TRUE(PumpUntil([&] { return b_->Saw("entered " + std::to_string(raw_->Actor())); }));
        seen_ = b_->lines.size();
    }
    // What b saw since the room was set up.
    [[nodiscard]] std::vector<std::string> SeenSince() const {
        return std::vector<std::string>(b_->lines.begin() + static_cast<long>(seen_), b_->lines.end());
    }
    // The hostile peer is cut off: told why, gone from the room, and the server goes on serving.
    void ExpectCutOff(const std::string& reason) {
        ASSERT_TRUE(PumpUntil([&] { return raw_->Disconnected(); })) << "not cut off: " << reason;
        EXPECT_NE(raw_->Goodbye().find(reason), std::string::npos) << raw_->Goodbye();
        ASSERT_TRUE(PumpUntil([&] { return b_->Saw("left " + std::to_string(raw_->Actor())); }));
        EXPECT_EQ(SeenSince(), std::vector<std::string>{"left " + std::to_string(raw_->Actor())});
        a_->client->RemoteCall(0, "StillHere", {});
        EXPECT_TRUE(
            PumpUntil([&] { return b_->Saw("call " + std::to_string(a_->client->ActorNumber()) + " 0 StillHere "); }));
        EXPECT_TRUE(a_->client->IsConnected());
        EXPECT_EQ(a_->client->View(view_)->owner, a_->client->ActorNumber());
    }
    // The hostile peer's message was ignored: a marker it sends next (in order, on the same channel)
    // is the only thing b sees.
    void ExpectIgnored() {
        raw_->SendMessage(
            [&](auto& b) { return wire::CreateRemoteCallDirect(b, 0, "Marker", nullptr, raw_->Actor()); });
        const std::string marker = "call " + std::to_string(raw_->Actor()) + " 0 Marker ";
        ASSERT_TRUE(PumpUntil([&] { return b_->Saw(marker); }));
        EXPECT_EQ(SeenSince(), std::vector<std::string>{marker});
        EXPECT_FALSE(raw_->Disconnected());
    }

    RecordingClient* a_ = nullptr;
    RecordingClient* b_ = nullptr;
    RawPeer* raw_ = nullptr;
    std::uint32_t view_ = 0;
    std::size_t seen_ = 0;
};

TEST_F(RoomServerHostileTest, AStateForAViewItDoesNotOwnIsNotRelayed) {
    SetUpRoom();
    raw_->SendMessage([&](auto& b) {
        auto pose = WirePose(666);
        return wire::CreateViewStateDirect(b, view_, &pose, nullptr, 1.0, raw_->Actor());
    });
    ExpectIgnored();
    EXPECT_TRUE(a_->states.empty());
    EXPECT_TRUE(b_->states.empty());
    EXPECT_TRUE(ServerLogged("state for view " + std::to_string(view_) + " it does not own"));
}

TEST_F(RoomServerHostileTest, ARemoteCallClaimingAnotherSenderIsCutOff) {
    SetUpRoom();
    raw_->SendMessage([&](auto& b) {
        return wire::CreateRemoteCallDirect(b, view_, "SendDeath", nullptr, a_->client->ActorNumber());
    });
    ExpectCutOff("a remote call as actor " + std::to_string(a_->client->ActorNumber()));
    EXPECT_EQ(a_->CountStarting("call"), 0u);
}

TEST_F(RoomServerHostileTest, ASpawnIntoAnotherRoomIsNotMade) {
    SetUpRoom();
    // The hostile peer moves to a room of its own and spawns into Room1 from there.
    raw_->SendMessage([](auto& b) { return wire::CreateLeaveRoom(b); });
    raw_->SendMessage([](auto& b) { return wire::CreateCreateRoomDirect(b, "Room2"); });
    ASSERT_TRUE(PumpUntil(
        [&] { return raw_->Count(wire::Body_JoinedRoom) == 2 && b_->Saw("left " + std::to_string(raw_->Actor())); }));
    seen_ = b_->lines.size();
    const std::size_t spawnsSeen = raw_->Count(wire::Body_Spawned);  // Room1's player, replayed on joining
    raw_->SendMessage([](auto& b) {
        auto pose = WirePose(0);
        return wire::CreateSpawnDirect(b, "Player", &pose, 0, "Room1");
    });
    PumpFor(0.2);
    EXPECT_EQ(b_->spawns.size(), 1u);
    EXPECT_EQ(raw_->Count(wire::Body_Spawned), spawnsSeen);  // nor into its own
    EXPECT_TRUE(SeenSince().empty());
    EXPECT_TRUE(ServerLogged("spawn into room 'Room1', not its own"));
    EXPECT_FALSE(raw_->Disconnected());
}

TEST_F(RoomServerHostileTest, BrokenAndOversizedPacketsCutThePeerOff) {
    const Bytes create = Encode([](auto& b) { return wire::CreateCreateRoomDirect(b, "Room9", true, true, 4); });
    Bytes garbage(64);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    garbage[0] = 0xf0;  // a root offset far past the end
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"truncated", Bytes(create.begin(), create.begin() + static_cast<long>(create.size() / 2)), "malformed packet"},
        {"garbage", garbage, "malformed packet"},
        {"one byte", Bytes{0}, "malformed packet"},
        {"no body", WithBody(wire::Body_NONE), "malformed packet"},
        {"an unknown body", WithBody(static_cast<wire::Body>(200)), "malformed packet"},
        {"oversized", Encode([](auto& b) {
             const Bytes arguments(MAX_CLIENT_PACKET_BYTES, 7);
             return wire::CreateRemoteCallDirect(b, 0, "Big", &arguments);
         }),
         "bytes is too large"},
        {"a server's message", Encode([](auto& b) { return wire::CreateWelcomeDirect(b, 1, 0, 0, "x"); }),
         "a Welcome is not for the server"},
        {"a second hello", Encode([](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION, "vexmoor", 0.0); }),
         "a second hello"},
        {"a method name too long", Encode([](auto& b) {
             return wire::CreateRemoteCallDirect(b, 0, std::string(MAX_METHOD_BYTES + 1, 'm').c_str());
         }),
         "method name or arguments out of bounds"},
        {"a pose that is not a number", Encode([&](auto& b) {
             auto pose = WirePose(std::numeric_limits<float>::quiet_NaN());
             return wire::CreateViewStateDirect(b, 1, &pose);
         }),
         "a state with a pose, time or parameters out of bounds"},
        {"a property key too long", Encode([](auto& b) {
             std::vector<flatbuffers::Offset<wire::Property>> list{
                 wire::CreatePropertyDirect(b, std::string(MAX_PROPERTY_KEY_BYTES + 1, 'k').c_str(), "v")};
             return wire::CreateSetPropertiesDirect(b, &list);
         }),
         "a property key or value of a size out of bounds"},
        {"a scene out of range", Encode([](auto& b) { return wire::CreateLoadScene(b, MAX_SCENE_INDEX + 1); }),
         "scene index 1024 out of range"},
    };
    SetUpRoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        raw_->Send(c.bytes);
        ExpectCutOff(c.reason);
        raw_ = &RawInRoom();
        ASSERT_TRUE(PumpUntil([&] { return b_->Saw("entered " + std::to_string(raw_->Actor())); }));
        seen_ = b_->lines.size();
    }
}

TEST_F(RoomServerHostileTest, APeerMustSayAHelloOfOurVersionAndTitleFirst) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"anything else first", Encode([](auto& b) { return wire::CreateJoinRandom(b); }), "a hello must come first"},
        {"garbage first", Bytes{1, 2, 3}, "malformed packet"},
        {"another protocol version",
         Encode([](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION + 1, "vexmoor", 0.0); }),
         "protocol version 2 is not served here (this server speaks 1)"},
        {"another title", Encode([](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION, "vexmoor2", 0.0); }),
         "title 'vexmoor2' is not served here"},
        {"no title", Encode([](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION, nullptr, 0.0); }),
         "title '' is not served here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer& raw = *raws_.emplace_back(std::make_unique<RawPeer>(server_->Port()));
        ASSERT_TRUE(PumpUntil([&] { return raw.Connected(); }));
        raw.Send(c.bytes);
        ASSERT_TRUE(PumpUntil([&] { return raw.Disconnected(); }));
        EXPECT_EQ(raw.Goodbye(), c.reason);
        EXPECT_FALSE(raw.Received(wire::Body_Welcome));
    }
}

TEST_F(RoomServerHostileTest, ATenfoldFloodIsWarnedThenCutOffAndTheOthersGoOn) {
    SetUpRoom();
    raw_->SendMessage([](auto& b) {
        auto pose = WirePose(0);
        return wire::CreateSpawnDirect(b, "Player", &pose, 0);
    });
    ASSERT_TRUE(PumpUntil([&] { return raw_->Received(wire::Body_Spawned) && b_->spawns.size() == 2; }));
    const std::uint32_t own = b_->spawns[1].view;
    seen_ = b_->lines.size();
    const std::size_t relayedBefore = b_->states.size();

    // Thirty states a second is what a player sends; this is ten times that, on the state channel.
    const double rate = 10 * 30;
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    const bool cut = PumpUntil(
        [&] {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            while (sent < elapsed * rate) {
                raw_->SendMessage(
                    [&](auto& b) {
                        auto pose = WirePose(static_cast<float>(sent));
                        return wire::CreateViewStateDirect(b, own, &pose, nullptr, elapsed);
                    },
                    Channel::State);
                ++sent;
            }
            return raw_->Disconnected();
        },
        5);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(raw_->Received(wire::Body_Warning));
    EXPECT_EQ(raw_->Goodbye(), "over budget");
    EXPECT_TRUE(ServerLogged("warned: too many messages per second"));
    // What came within its budget was relayed; the flood was not.
    EXPECT_GT(b_->states.size(), relayedBefore);
    EXPECT_LT(b_->states.size() - relayedBefore, static_cast<std::size_t>(sent));
    ASSERT_TRUE(PumpUntil([&] { return b_->Saw("despawned " + std::to_string(own)); }));
    EXPECT_TRUE(b_->client->IsConnected());
    EXPECT_TRUE(a_->client->IsConnected());
    // The server's own count says the same (it is refreshed a few times a second).
    EXPECT_TRUE(PumpUntil([&] { return server_->Stats().peersCutOff == 1 && server_->Stats().peers == 2; }));
    EXPECT_GT(server_->Stats().messagesDropped, 0u);
}

class RoomServerHelloTimeoutTest : public RoomServiceTest {
protected:
    RoomServerHelloTimeoutTest() { settings_.helloTimeoutSeconds = 0.2; }
};

TEST_F(RoomServerHelloTimeoutTest, AConnectionThatSaysNothingIsCutOff) {
    RawPeer& silent = *raws_.emplace_back(std::make_unique<RawPeer>(server_->Port()));
    ASSERT_TRUE(PumpUntil([&] { return silent.Connected(); }));
    ASSERT_TRUE(PumpUntil([&] { return silent.Disconnected(); }));
    EXPECT_EQ(silent.Goodbye(), "no hello in time");
    RecordingClient& honest = Connected();  // says hello at once, and stays
    PumpFor(0.3);
    EXPECT_TRUE(honest.client->IsConnected());
}

}  // namespace
}  // namespace rooms_test
