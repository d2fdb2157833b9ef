// The room server's operations, through real clients on loopback.
#include <cmath>

#include "services/rooms/RoomTestSupport.h"

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

std::string Actor(const RecordingClient& c) {
    return std::to_string(c.client->ActorNumber());
}

using RoomServerTest = RoomServiceTest;

TEST_F(RoomServerTest, HelloIsAnsweredWithTheActorNumberTheRegionAndAReadyClock) {
    RecordingClient& a = Connected();
    RecordingClient& b = Connected();
    EXPECT_GT(a.client->ActorNumber(), 0);
    EXPECT_NE(a.client->ActorNumber(), b.client->ActorNumber());
    EXPECT_EQ(a.lines, std::vector<std::string>{"connected " + Actor(a)});
    EXPECT_EQ(a.client->Region(), "local");
    EXPECT_TRUE(a.client->ClockReady());
    EXPECT_FALSE(a.client->InRoom());
}

TEST_F(RoomServerTest, AnotherTitleIsCutOffWithTheReason) {
    clients_.push_back(std::make_unique<RecordingClient>());
    RecordingClient& c = *clients_.back();
    ASSERT_TRUE(c.client->Connect("127.0.0.1", server_->Port(), "someothergame"));
    ASSERT_TRUE(PumpUntil([&] { return c.CountStarting("disconnected") > 0; }));
    EXPECT_EQ(c.lines, std::vector<std::string>{"disconnected title 'someothergame' is not served here"});
    EXPECT_FALSE(c.client->IsConnected());
}

TEST_F(RoomServerTest, ClientDisconnectAndAnUnreachableServerAreReported) {
    RecordingClient& a = Connected();
    a.client->Disconnect();
    EXPECT_FALSE(a.client->IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return a.CountStarting("disconnected") > 0; }));
    EXPECT_EQ(a.lines.back(), "disconnected disconnected by the client");

    RecordingClient& b = *clients_.emplace_back(std::make_unique<RecordingClient>());
    EXPECT_FALSE(b.client->Connect("host.invalid", 1, "vexmoor"));
    b.client->Service();
    EXPECT_EQ(b.lines, std::vector<std::string>{"disconnected cannot resolve 'host.invalid'"});
}

TEST_F(RoomServerTest, RandomJoinFailsWhileNoRoomIsVisibleOpenAndFree) {
    RecordingClient& seeker = Connected();
    auto tryJoin = [&] {
        const std::size_t before = seeker.CountStarting("join failed");
        seeker.client->JoinRandomRoom();
        PumpUntil([&] { return seeker.CountStarting("join failed") > before || seeker.client->InRoom(); });
        return seeker.client->InRoom();
    };
    EXPECT_FALSE(tryJoin());  // no room at all
    EXPECT_EQ(seeker.lines.back(), "join failed " + std::to_string(NoOpenRoom));

    const RoomOptions closedOnes[] = {
        {.name = "Hidden", .visible = false},
        {.name = "Closed", .open = false},
        {.name = "Full", .maxPlayers = 1},
    };
    for (const RoomOptions& options : closedOnes) {
        RecordingClient& owner = Connected();
        owner.client->CreateRoom(options);
        ASSERT_TRUE(PumpUntil([&] { return owner.client->InRoom(); })) << options.name;
    }
    EXPECT_FALSE(tryJoin());
    EXPECT_EQ(seeker.CountStarting("join failed"), 2u);

    InRoom("Open", true);
    EXPECT_TRUE(tryJoin());
    EXPECT_EQ(seeker.client->RoomName(), "Open");
    EXPECT_EQ(seeker.lines.back(), "joined Open joined");
    EXPECT_FALSE(seeker.client->IsMaster());
}

TEST_F(RoomServerTest, CreatingMakesTheCreatorMasterAndRefusesTakenNamesAndBadOptions) {
    RecordingClient& a = InRoom("Room42", true);
    EXPECT_EQ(a.lines.back(), "joined Room42 created");
    EXPECT_TRUE(a.client->IsMaster());
    EXPECT_EQ(a.client->Players(), std::vector<int>{a.client->ActorNumber()});

    RecordingClient& b = Connected();
    const struct {
        RoomOptions options;
        int code;
    } refused[] = {
        {{.name = "Room42"}, RoomNameTaken},
        {{.name = ""}, InvalidOptions},
        {{.name = std::string(65, 'r')}, InvalidOptions},
        {{.name = "Room7", .maxPlayers = 0}, InvalidOptions},
        {{.name = "Room7", .maxPlayers = 65}, InvalidOptions},
    };
    for (const auto& [options, code] : refused) {
        const std::size_t before = b.CountStarting("create failed");
        b.client->CreateRoom(options);
        ASSERT_TRUE(PumpUntil([&] { return b.CountStarting("create failed") > before; })) << options.name;
        EXPECT_EQ(b.lines.back(), "create failed " + std::to_string(code)) << options.name;
    }
    EXPECT_FALSE(b.client->InRoom());

    // In a room already: neither another creation nor a random join.
    a.client->CreateRoom({.name = "Room43"});
    a.client->JoinRandomRoom();
    ASSERT_TRUE(PumpUntil([&] { return a.CountStarting("join failed") > 0; }));
    EXPECT_TRUE(a.Saw("create failed " + std::to_string(AlreadyInRoom)));
    EXPECT_TRUE(a.Saw("join failed " + std::to_string(AlreadyInRoom)));
    EXPECT_EQ(a.client->RoomName(), "Room42");

    // The name is free again once its room has closed.
    a.client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return !a.client->InRoom(); }));
    b.client->CreateRoom({.name = "Room42"});
    EXPECT_TRUE(PumpUntil([&] { return b.client->InRoom(); }));
}

TEST_F(RoomServerTest, WhenTheMasterLeavesTheLongestPresentMemberTakesOverAndEveryoneIsTold) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    RecordingClient& c = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return a.CountStarting("entered") == 2 && b.CountStarting("entered") == 1; }));
    EXPECT_EQ(a.Starting("entered"), (std::vector<std::string>{"entered " + Actor(b), "entered " + Actor(c)}));
    const std::vector<int> order = {a.client->ActorNumber(), b.client->ActorNumber(), c.client->ActorNumber()};
    for (RecordingClient* member : {&a, &b, &c}) {
        EXPECT_EQ(member->client->Players(), order);
        EXPECT_EQ(member->client->MasterActor(), a.client->ActorNumber());
    }

    a.client->LeaveRoom();
    ASSERT_TRUE(
        PumpUntil([&] { return a.Saw("left room") && b.Saw("master " + Actor(b)) && c.Saw("master " + Actor(b)); }));
    for (RecordingClient* member : {&b, &c}) {
        EXPECT_LT(member->IndexOf("left " + Actor(a)), member->IndexOf("master " + Actor(b)));
        EXPECT_EQ(member->client->Players(), (std::vector<int>{order[1], order[2]}));
    }
    EXPECT_TRUE(b.client->IsMaster());
    EXPECT_FALSE(c.client->IsMaster());
    EXPECT_TRUE(a.client->IsConnected());
    EXPECT_FALSE(a.client->InRoom());
    EXPECT_EQ(a.client->MasterActor(), 0);

    // A master that drops its connection is replaced the same way.
    b.client->Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return c.client->IsMaster(); }));
    EXPECT_EQ(c.lines.back(), "master " + Actor(c));
    EXPECT_EQ(c.client->Players(), std::vector<int>{order[2]});
}

TEST_F(RoomServerTest, TheMastersSceneReachesEveryMemberAndLateJoinersButOthersCannotLoadOne) {
    RecordingClient& a = InRoom("Arena", true);
    RecordingClient& b = InRoom("Arena", false);
    b.client->LoadScene(2);  // not the master: nobody loads anything
    a.client->LoadScene(4);
    ASSERT_TRUE(PumpUntil([&] { return a.Saw("scene 4") && b.Saw("scene 4"); }));
    PumpFor(0.05);
    EXPECT_EQ(a.CountStarting("scene"), 1u);
    EXPECT_EQ(b.CountStarting("scene"), 1u);
    EXPECT_TRUE(ServerLogged("scene load by a member that is not the master"));

    RecordingClient& late = InRoom("Arena", false);
    ASSERT_TRUE(PumpUntil([&] { return late.Saw("scene 4"); }));
    EXPECT_EQ(late.IndexOf("scene 4"), late.IndexOf("joined Arena joined") + 1);
}

TEST_F(RoomServerTest, PropertiesAreMergedRelayedAndReadableByKey) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    a.client->SetRoomProperties({{"StartTime", "12.5"}});
    EXPECT_EQ(a.client->RoomProperty("StartTime"), "12.5");  // at once on the setter
    ASSERT_TRUE(PumpUntil([&] { return b.client->RoomProperty("StartTime").has_value(); }));
    EXPECT_EQ(b.client->RoomProperty("StartTime"), "12.5");
    EXPECT_TRUE(b.Saw("properties StartTime=12.5"));

    b.client->SetRoomProperties({{"Round", "2"}, {"StartTime", "20"}});
    ASSERT_TRUE(PumpUntil([&] { return a.client->RoomProperty("Round").has_value(); }));
    for (RecordingClient* member : {&a, &b}) {
        EXPECT_EQ(member->client->RoomProperty("StartTime"), "20");
        EXPECT_EQ(member->client->RoomProperty("Round"), "2");
        EXPECT_EQ(member->client->RoomProperty("Missing"), std::nullopt);
    }

    RecordingClient& late = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return late.client->RoomProperty("Round").has_value(); }));
    EXPECT_EQ(late.client->RoomProperty("StartTime"), "20");
    EXPECT_TRUE(late.Saw("properties Round=2,StartTime=20"));

    // Properties belong to their room: another room's members never see them.
    RecordingClient& elsewhere = InRoom("Room2", true);
    PumpFor(0.05);
    EXPECT_EQ(elsewhere.client->RoomProperty("StartTime"), std::nullopt);
}

TEST_F(RoomServerTest, SpawnsReachEveryMemberAreReplayedToLateJoinersAndGoWithTheirOwner) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    a.client->Spawn("Player", TestPose(1), 0);
    b.client->Spawn("Box", TestPose(5), 3);
    ASSERT_TRUE(PumpUntil([&] { return a.spawns.size() == 2 && b.spawns.size() == 2; }));
    const std::uint32_t player = a.spawns[0].templateName == "Player" ? a.spawns[0].view : a.spawns[1].view;
    const std::uint32_t box = a.spawns[0].templateName == "Box" ? a.spawns[0].view : a.spawns[1].view;
    EXPECT_NE(player, 0u);
    EXPECT_NE(player, box);
    EXPECT_TRUE(b.Saw("spawned " + std::to_string(player) + " Player owner " + Actor(a) + " group 0"));
    EXPECT_TRUE(a.Saw("spawned " + std::to_string(box) + " Box owner " + Actor(b) + " group 3"));
    EXPECT_TRUE(a.client->IsMine(player));
    EXPECT_FALSE(a.client->IsMine(box));
    EXPECT_FLOAT_EQ(b.client->View(player)->pose.position[0], 1);
    EXPECT_FLOAT_EQ(b.client->View(player)->pose.rotation[3], 0.8f);

    a.client->SendState({player, TestPose(9), {{"Speed", 0.5f}}, 0});
    ASSERT_TRUE(PumpUntil([&] { return b.states.size() == 1; }));

    RecordingClient& late = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return late.spawns.size() == 2 && late.states.size() == 1; }));
    EXPECT_EQ(late.client->Views(), (std::vector<std::uint32_t>{std::min(player, box), std::max(player, box)}));
    const int spawnedAt = late.IndexOf("spawned " + std::to_string(player) + " Player owner " + Actor(a) + " group 0");
    const int stateAt = late.IndexOf("state " + Actor(a) + " " + std::to_string(player) + " 9");
    EXPECT_GT(spawnedAt, late.IndexOf("joined Room1 joined"));
    EXPECT_GT(stateAt, spawnedAt);
    EXPECT_FLOAT_EQ(late.client->SampleView(player, 0)->position[0], 9);  // where it is, not where it began
    ASSERT_EQ(late.states[0].parameters.size(), 1u);
    EXPECT_EQ(late.states[0].parameters[0].first, "Speed");

    // The owner despawns one of its own; leaving takes the rest of what it owns with it.
    b.client->Despawn(player);  // not b's: refused
    b.client->Despawn(box);
    ASSERT_TRUE(PumpUntil([&] { return a.Saw("despawned " + std::to_string(box)); }));
    EXPECT_TRUE(a.client->View(player).has_value());
    a.client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] {
        return b.Saw("despawned " + std::to_string(player)) && late.Saw("despawned " + std::to_string(player));
    }));
    EXPECT_LT(b.IndexOf("despawned " + std::to_string(player)), b.IndexOf("left " + Actor(a)));
    EXPECT_TRUE(b.client->Views().empty());
    EXPECT_TRUE(late.client->Views().empty());
}

TEST_F(RoomServerTest, LateJoinersGetTheSceneThenThePropertiesThenTheViewsWithTheirLastState) {
    RecordingClient& a = InRoom("Room1", true);
    a.client->LoadScene(4);
    a.client->SetRoomProperties({{"StartTime", "3.25"}});
    a.client->Spawn("Beach1", TestPose(0), 0);
    ASSERT_TRUE(PumpUntil([&] { return a.spawns.size() == 1; }));
    const std::uint32_t view = a.spawns[0].view;
    for (float x : {1.f, 2.f, 3.f}) {
        a.client->SendState({view, TestPose(x), {}, 0});
        a.client->Service();
    }
    PumpFor(0.05);

    RecordingClient& late = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return late.states.size() == 1; }));
    const std::vector<std::string> expected = {
        "connected " + Actor(late),
        "joined Room1 joined",
        "scene 4",
        "properties StartTime=3.25",
        "spawned " + std::to_string(view) + " Beach1 owner " + Actor(a) + " group 0",
        "state " + Actor(a) + " " + std::to_string(view) + " 3",
    };
    EXPECT_EQ(late.lines, expected);
}

TEST_F(RoomServerTest, OwnershipRequestsAreGrantedInArrivalOrderAndEveryoneHearsTheSameOrder) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    RecordingClient& c = InRoom("Room1", false);
    a.client->Spawn("Box", TestPose(0), 0, true);
    ASSERT_TRUE(PumpUntil([&] { return c.spawns.size() == 1 && b.spawns.size() == 1; }));
    const std::uint32_t box = a.spawns[0].view;
    const std::string v = std::to_string(box);
    EXPECT_TRUE(c.spawns[0].transferable);

    b.client->RequestOwnership(box);
    ASSERT_TRUE(PumpUntil([&] { return c.Saw("owner " + v + " " + Actor(b)); }));
    c.client->RequestOwnership(box);
    c.client->RequestOwnership(box);  // its own already by then: nothing to hand over
    ASSERT_TRUE(PumpUntil([&] { return a.CountStarting("owner") == 2 && b.CountStarting("owner") == 2; }));
    PumpFor(0.05);
    const std::vector<std::string> handOvers = {"owner " + v + " " + Actor(b), "owner " + v + " " + Actor(c)};
    for (RecordingClient* member : {&a, &b, &c}) {
        EXPECT_EQ(member->Starting("owner"), handOvers);
        EXPECT_EQ(member->client->View(box)->owner, c.client->ActorNumber());
    }
    EXPECT_TRUE(c.client->IsMine(box));

    // Asked at once from two clients, the server settles on one order and every client sees it.
    a.client->RequestOwnership(box);
    b.client->RequestOwnership(box);
    ASSERT_TRUE(PumpUntil([&] {
        return a.CountStarting("owner") == 4 && b.CountStarting("owner") == 4 && c.CountStarting("owner") == 4;
    }));
    EXPECT_EQ(a.Starting("owner"), b.Starting("owner"));
    EXPECT_EQ(a.Starting("owner"), c.Starting("owner"));
    const int last = a.client->View(box)->owner;
    EXPECT_EQ(a.Starting("owner").back(), "owner " + v + " " + std::to_string(last));
    EXPECT_EQ(b.client->View(box)->owner, last);
}

TEST_F(RoomServerTest, AViewNotMadeTransferableStaysWithItsOwnerWhoeverAsks) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    a.client->Spawn("Player", TestPose(0), 0);
    ASSERT_TRUE(PumpUntil([&] { return b.spawns.size() == 1; }));
    const std::uint32_t player = a.spawns[0].view;
    EXPECT_FALSE(b.spawns[0].transferable);

    b.client->RequestOwnership(player);
    b.client->RequestOwnership(player);
    PumpFor(0.1);
    for (RecordingClient* member : {&a, &b}) {
        EXPECT_EQ(member->CountStarting("owner"), 0u);
        EXPECT_EQ(member->client->View(player)->owner, a.client->ActorNumber());
    }
    EXPECT_TRUE(ServerLogged("which is not transferable"));
    EXPECT_TRUE(b.client->IsConnected()) << "asking is no fault: a barrel asks for whatever it touches";

    // The owner's states still reach the other, and the asker's are still not relayed.
    a.client->SendState({player, TestPose(7), {}, 0});
    b.client->SendState({player, TestPose(70), {}, 0});
    ASSERT_TRUE(PumpUntil([&] { return b.states.size() == 1; }));
    PumpFor(0.05);
    EXPECT_TRUE(a.states.empty());
    EXPECT_FLOAT_EQ(b.client->LatestState(player)->pose.position[0], 7);
}

TEST_F(RoomServerTest, TheSharedViewsOfAMemberWhoLeavesStayInTheRoomWithItsMaster) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    RecordingClient& c = InRoom("Room1", false);
    a.client->Spawn("Crate", TestPose(1), 0, true);
    a.client->Spawn("Player", TestPose(2), 0);
    ASSERT_TRUE(PumpUntil([&] { return b.spawns.size() == 2 && c.spawns.size() == 2; }));
    const std::uint32_t crate = a.spawns[0].templateName == "Crate" ? a.spawns[0].view : a.spawns[1].view;
    const std::uint32_t player = a.spawns[0].templateName == "Player" ? a.spawns[0].view : a.spawns[1].view;
    b.client->RequestOwnership(crate);
    ASSERT_TRUE(PumpUntil([&] { return a.client->View(crate)->owner == b.client->ActorNumber(); }));

    // The crate's holder leaves: the crate goes to the master, who was there all along.
    b.client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return a.Saw("left " + Actor(b)) && c.Saw("left " + Actor(b)); }));
    for (RecordingClient* member : {&a, &c}) {
        ASSERT_TRUE(member->client->View(crate).has_value());
        EXPECT_EQ(member->client->View(crate)->owner, a.client->ActorNumber());
    }
    EXPECT_TRUE(a.client->IsMine(crate));

    // The master leaves: its player goes, the crate stays with the new master.
    a.client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return c.Saw("master " + Actor(c)); }));
    EXPECT_FALSE(c.client->View(player).has_value());
    ASSERT_TRUE(c.client->View(crate).has_value());
    EXPECT_TRUE(c.client->IsMine(crate));
    EXPECT_LT(c.IndexOf("owner " + std::to_string(crate) + " " + Actor(c)), c.IndexOf("master " + Actor(c)));
    c.client->SendState({crate, TestPose(5), {}, 0});  // its states are relayed now (to whoever joins)
    RecordingClient& late = InRoom("Room1", false);
    ASSERT_TRUE(PumpUntil([&] { return late.spawns.size() == 1 && late.states.size() == 1; }));
    EXPECT_EQ(late.spawns[0].owner, c.client->ActorNumber());
    EXPECT_TRUE(late.spawns[0].transferable);
    EXPECT_FLOAT_EQ(late.states[0].pose.position[0], 5);
}

TEST_F(RoomServerTest, RemoteCallsReachTheOtherMembersWithTheTrueSender) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    RecordingClient& c = InRoom("Room1", false);
    RecordingClient& outsider = InRoom("Room2", true);
    a.client->Spawn("Player", TestPose(0), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.spawns.size() == 1; }));
    const std::uint32_t view = a.spawns[0].view;

    a.client->RemoteCall(view, "SendDeath", {0x07, 0x00, 0xff});
    b.client->RemoteCall(0, "Wave", {});
    const std::string death = "call " + Actor(a) + " " + std::to_string(view) + " SendDeath 0700ff";
    const std::string wave = "call " + Actor(b) + " 0 Wave ";
    ASSERT_TRUE(PumpUntil([&] { return b.Saw(death) && c.Saw(death) && a.Saw(wave) && c.Saw(wave); }));
    PumpFor(0.05);
    EXPECT_EQ(a.CountStarting("call"), 1u);  // not its own
    EXPECT_EQ(b.CountStarting("call"), 1u);
    EXPECT_EQ(outsider.CountStarting("call"), 0u);

    // A view of another room is not the caller's to call on.
    outsider.client->RemoteCall(view, "SendDeath", {});
    PumpFor(0.1);
    EXPECT_EQ(b.CountStarting("call"), 1u);
    EXPECT_TRUE(ServerLogged("not in its room"));
}

TEST_F(RoomServerTest, StatesOfAnOwnersViewReachTheOthersWithPoseParametersAndTime) {
    RecordingClient& a = InRoom("Room1", true);
    RecordingClient& b = InRoom("Room1", false);
    a.client->Spawn("Player", TestPose(0), 0);
    ASSERT_TRUE(PumpUntil([&] { return b.spawns.size() == 1; }));
    const std::uint32_t view = a.spawns[0].view;

    const double sentAt = a.client->ServerTime();
    a.client->SendState({view, TestPose(4, 5, 6), {{"Speed", 1.5f}, {"Grounded", 1}}, 0});
    ASSERT_TRUE(PumpUntil([&] { return b.states.size() == 1; }));
    EXPECT_EQ(b.lines.back(), "state " + Actor(a) + " " + std::to_string(view) + " 4");
    const ViewState& got = b.states[0];
    EXPECT_EQ(got.view, view);
    EXPECT_FLOAT_EQ(got.pose.position[1], 5);
    EXPECT_FLOAT_EQ(got.pose.position[2], 6);
    EXPECT_FLOAT_EQ(got.pose.rotation[2], 0.6f);
    EXPECT_EQ(got.parameters, (std::vector<std::pair<std::string, float>>{{"Speed", 1.5f}, {"Grounded", 1}}));
    EXPECT_NEAR(got.time, sentAt, 0.01);  // a time of 0 is the sender's shared clock
    EXPECT_EQ(b.client->LatestState(view)->parameters.size(), 2u);
    EXPECT_TRUE(a.states.empty());  // the owner does not get its own back

    // A state of a view it does not own is not relayed (b does not own the player).
    b.client->SendState({view, TestPose(100), {}, 0});
    PumpFor(0.1);
    EXPECT_TRUE(a.states.empty());
    EXPECT_FLOAT_EQ(b.client->LatestState(view)->pose.position[0], 4);
}

TEST_F(RoomServerTest, TheSharedClockAgreesWithTheServersWithinAMillisecondOnLoopback) {
    RecordingClient& a = Connected();
    // A few exchanges for the estimate to settle on a quick one.
    ASSERT_TRUE(PumpUntil([&] { return a.roundTrips.size() >= 8; }));
    for (int i = 0; i < 5; ++i) {
        const double before = server_->Now();
        const double estimate = a.client->ServerTime();
        const double after = server_->Now();
        EXPECT_GT(estimate, before - 0.001);
        EXPECT_LT(estimate, after + 0.001);
        PumpFor(0.02);
    }
    EXPECT_GE(a.client->RoundTrip(), 0);
    EXPECT_LT(a.client->RoundTrip(), 0.01);
}

}  // namespace
}  // namespace rooms_test
