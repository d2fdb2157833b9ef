// The room service over a real room server in this process: where the game looks for its server,
// the embedded server on the fixed port shared by two game windows, and the remote calls another
// client may and may not make here, and how often a held shared object tells the others where it is.
#include "multiplayer/NetworkRoomService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolders.h"
#include "engine/prefs/Prefs.h"
#include "online/ServiceEndpoints.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"
#include "src/debug/LogCapture.h"
#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

class NetworkRoomServiceTest : public ::testing::Test {
protected:
    NetworkRoomServiceTest() { engine::DataFolders::SetRoot(scratch_.Path()); }
    void TearDown() override {
        ServiceEndpoints::SetRoomServer(std::nullopt);
        engine::DataFolders::ResetRoot();
    }

    // Frames until `done` holds (at most about five seconds of real time).
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            engine_.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    // A loopback port free a moment ago.
    static int FreePort() {
        rooms::RoomServer probe(rooms::RoomServerSettings{.log = [](const std::string&) {}});
        std::string error;
        EXPECT_TRUE(probe.Start(&error)) << error;
        const int port = probe.Port();
        probe.Stop();
        return port;
    }

    testsupport::ScratchFolder scratch_{"rooms"};
    engine::LogCapture log_;
    engine::Engine engine_{{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR}};
};

TEST_F(NetworkRoomServiceTest, TheGameLooksWhereTheCommandLineSaysOrRunsItsOwnServer) {
    NetworkRoomService::Settings settings = NetworkRoomService::GameSettings();
    EXPECT_TRUE(settings.embedded);
    EXPECT_EQ(settings.host, "127.0.0.1");
    EXPECT_EQ(settings.port, NetworkRoomService::DEFAULT_PORT);

    engine::Prefs::SetInt(NetworkRoomService::PORT_PREFERENCE, 31000);
    EXPECT_EQ(NetworkRoomService::GameSettings().port, 31000);
    engine::Prefs::SetInt(NetworkRoomService::PORT_PREFERENCE, 70000);
    EXPECT_EQ(NetworkRoomService::GameSettings().port, NetworkRoomService::DEFAULT_PORT);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "RoomServerPort = 70000 is not a port"));
    engine::Prefs::DeleteKey(NetworkRoomService::PORT_PREFERENCE);

    ServiceEndpoints::SetRoomServer("rooms.example:4100");
    settings = NetworkRoomService::GameSettings();
    EXPECT_FALSE(settings.embedded);
    EXPECT_EQ(settings.host, "rooms.example");
    EXPECT_EQ(settings.port, 4100);
}

TEST_F(NetworkRoomServiceTest, ASecondWindowPlaysOnTheFirstWindowsEmbeddedServer) {
    const int port = FreePort();
    NetworkRoomService first({.host = "127.0.0.1", .port = port, .embedded = true});
    NetworkRoomService second({.host = "127.0.0.1", .port = port, .embedded = true});
    first.AttachTo(engine_);
    second.AttachTo(engine_);
    first.ConnectUsingSettings();
    EXPECT_TRUE(first.ServerRunningHere());
    second.ConnectUsingSettings();
    EXPECT_FALSE(second.ServerRunningHere()) << "the port is the first window's";
    ASSERT_TRUE(RunUntil([&] { return first.IsConnectedAndReady() && second.IsConnectedAndReady(); }));
    EXPECT_EQ(second.Port(), port);

    first.CreateRoom("Room7", {.maxPlayers = 2});
    ASSERT_TRUE(RunUntil([&] { return first.InRoom(); }));
    EXPECT_TRUE(first.IsMasterClient());
    second.JoinRandomRoom();
    ASSERT_TRUE(RunUntil([&] { return second.InRoom(); }));
    EXPECT_EQ(second.RoomName(), "Room7");
    EXPECT_FALSE(second.IsMasterClient());
    EXPECT_NEAR(first.Time(), second.Time(), 0.05) << "one shared clock";
}

TEST_F(NetworkRoomServiceTest, OnlyTheDeathOfAViewTheCallerOwnsIsHeardAndNoOtherCall) {
    const int port = FreePort();
    NetworkRoomService host({.host = "127.0.0.1", .port = port, .embedded = true});
    NetworkRoomService guest({.host = "127.0.0.1", .port = port, .embedded = false});
    host.AttachTo(engine_);
    guest.AttachTo(engine_);
    host.ConnectUsingSettings();
    guest.ConnectUsingSettings();
    ASSERT_TRUE(RunUntil([&] { return host.IsConnectedAndReady() && guest.IsConnectedAndReady(); }));
    host.CreateRoom("Room8", {});
    ASSERT_TRUE(RunUntil([&] { return host.InRoom(); }));
    guest.JoinRandomRoom();
    ASSERT_TRUE(RunUntil([&] { return guest.InRoom(); }));

    // The host's player, numbered by the room.
    engine::GameObject* player = host.Instantiate("Player", {0, 1, 0}, engine::Quaternion::Identity());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(RunUntil([&] { return host.ViewIdOf(*player) != 0; }));
    const std::uint32_t view = host.ViewIdOf(*player);
    EXPECT_TRUE(host.IsMine(*player));

    // A method the game does not take from the network, and the guest announcing the death of the
    // host's player: both are refused where they arrive, and the rider stays.
    guest.RemoteCall(view, "ExitGameButton", {});
    guest.RemoteCall(view, "SendDeath", EncodeInt32(static_cast<std::int32_t>(view)));
    ASSERT_TRUE(RunUntil([&] {
        return log_.Contains(engine::LogLevel::Warning, "called \"ExitGameButton\"; refused") &&
               log_.Contains(engine::LogLevel::Warning, "it does not own; refused");
    }));
    EXPECT_TRUE(player->GetTransform().Find("Player/AnimatedModel")->Owner().ActiveSelf());
    EXPECT_FALSE(log_.Contains("Get Death of"));
}

TEST_F(NetworkRoomServiceTest, AHeldCrateSendsItsPoseAtItsRateWhileItMovesAndNothingAtRest) {
    const int port = FreePort();
    NetworkRoomService host({.host = "127.0.0.1", .port = port, .embedded = true});
    RoomService::Install(&host);
    host.AttachTo(engine_);
    host.ConnectUsingSettings();
    ASSERT_TRUE(RunUntil([&] { return host.IsConnectedAndReady(); }));
    host.CreateRoom("Room9", {});
    ASSERT_TRUE(RunUntil([&] { return host.InRoom(); }));
    // Another member, counting the crate's states as they reach it.
    std::vector<double> heardAt;
    rooms::RoomEvents events;
    events.log = [](const std::string&) {};
    rooms::RoomClient* other = nullptr;
    events.state = [&](int, const rooms::ViewState&) { heardAt.push_back(other->ServerTime()); };
    rooms::RoomClient observer(std::move(events));
    other = &observer;
    ASSERT_TRUE(observer.Connect("127.0.0.1", port, NetworkRoomService::TITLE));
    ASSERT_TRUE(RunUntil([&] {
        observer.Service();
        return observer.IsConnected();
    }));
    observer.JoinRandomRoom();
    ASSERT_TRUE(RunUntil([&] {
        observer.Service();
        return observer.InRoom();
    }));

    // Held by the host and falling (there is no ground here): it moves every frame.
    engine::GameObject* crate = host.Instantiate("Crate", {0, 10, 0}, engine::Quaternion::Identity());
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(RunUntil([&] { return host.ViewIdOf(*crate) != 0; }));
    auto runFor = [&](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine_.RunFrame();
            observer.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    runFor(0.3);
    const std::size_t before = heardAt.size();
    const double from = observer.ServerTime();
    runFor(2.0);
    const double moving = static_cast<double>(heardAt.size() - before) / (observer.ServerTime() - from);
    EXPECT_GT(moving, 10.0) << "states a second while it moves";
    EXPECT_LT(moving, 22.0) << "its rate, 20 a second, not one a frame";

    // Held still: one more state (alike, so the copies hold it) and then nothing.
    crate->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    runFor(0.3);
    const std::size_t resting = heardAt.size();
    runFor(1.0);
    EXPECT_EQ(heardAt.size(), resting) << "nothing while it rests";
    RoomService::Install(nullptr);
}

}  // namespace
}  // namespace vexmoor
