// The room's start and the small room components: who may start, what connecting says, what the
// spawn-on-request makes.
#include "multiplayer/StartRoomController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "multiplayer/GameSetupController.h"
#include "multiplayer/NetworkController.h"
#include "multiplayer/RoomTestSupport.h"
#include "src/debug/LogCapture.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class StartRoomControllerTest : public ::testing::Test {
protected:
    engine::LogCapture log_;
    engine::Engine engine_{{.headless = true}};
    testsupport::FakeRoom room_;
};

TEST_F(StartRoomControllerTest, OnlyTheMasterStartsAndItLoadsTheArenaThroughTheRoom) {
    auto& start = GameObject::Create("Online").AddComponent<StartRoomController>();
    EXPECT_EQ(start.multiplayerSceneIndex, 4);

    room_.master = false;
    start.StartGame();
    EXPECT_TRUE(room_.loadedLevels.empty());
    EXPECT_FALSE(log_.Contains("Starting Game"));

    room_.master = true;
    start.StartGame();
    EXPECT_EQ(room_.loadedLevels, std::vector<int>{4});
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Starting Game"), 1u);
}

TEST_F(StartRoomControllerTest, HearsTheRoomOnlyWhileActive) {
    GameObject& panel = GameObject::Create("Online");
    auto& start = panel.AddComponent<StartRoomController>();
    EXPECT_TRUE(room_.HasCallbackTarget(start));
    room_.Fire([](RoomCallbacks& t) { t.OnJoinedRoom(); });
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Joined Room"), 1u);

    panel.SetActive(false);
    EXPECT_FALSE(room_.HasCallbackTarget(start));
    room_.Fire([](RoomCallbacks& t) { t.OnJoinedRoom(); });
    EXPECT_EQ(log_.Count("Joined Room"), 1u);

    panel.SetActive(true);
    GameObject::Destroy(panel);
    engine_.RunFrame();
    room_.Fire([](RoomCallbacks& t) { t.OnJoinedRoom(); });  // nothing left to call
    EXPECT_EQ(log_.Count("Joined Room"), 1u);
}

TEST_F(StartRoomControllerTest, NetworkControllerConnectsOnItsFirstFrameAndNamesTheRegion) {
    room_.region = "local";
    GameObject::Create("Online").AddComponent<NetworkController>();
    EXPECT_EQ(room_.connects, 0) << "not before its first frame";
    engine_.RunFrame();
    EXPECT_EQ(room_.connects, 1);
    engine_.RunFrames(3);
    EXPECT_EQ(room_.connects, 1) << "only on the first frame";
    room_.Fire([](RoomCallbacks& t) { t.OnConnectedToMaster(); });
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: We are connected to the local server"), 1u);
}

TEST_F(StartRoomControllerTest, CreatePlayerSpawnsTheNetworkedPlayerAtTheOrigin) {
    GameObject::Create("Setup").AddComponent<GameSetupController>().CreatePlayer();
    ASSERT_EQ(room_.spawns.size(), 1u);
    EXPECT_EQ(room_.spawns[0].templateName, "Player");
    EXPECT_EQ(room_.spawns[0].position, engine::Vector3::Zero());
    EXPECT_EQ(room_.spawns[0].rotation, engine::Quaternion::Identity());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Creating Player"), 1u);
}

}  // namespace
}  // namespace vexmoor
