// The run manager in the online arena (MultiplayerLevel set): the level and the players come
// through the room, players spread over lanes, and only this client's player is destroyed.
#include "core/MyGameManager.h"

#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "multiplayer/RoomTestSupport.h"
#include "player/AnimatedModelScript.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::FakeRoom;

constexpr Vector3 SPAWN{2.0f, 1.0f, 0.0f};

class MyGameManagerMultiplayerTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        room_ = std::make_unique<FakeRoom>();
        arena_ = &MakeTemplate("Beach1");
        player_ = &MakeTemplate("NetworkPlayer");
        MakeTemplateChild(*player_, "AnimatedModel").AddComponent<AnimatedModelScript>();
        room_->templates = {{"Beach1", arena_}, {"Player", player_}};
        room_->inRoom = true;
        room_->actor = 1;
        room_->players = {1};
    }
    void TearDown() override {
        room_.reset();
        LevelTest::TearDown();
    }

    MyGameManager& StartArena(float laneSpacing = 2.5f) {
        return MakeManager([&](MyGameManager& m) {
            m.MultiplayerLevel = arena_;
            m.ArenaLaneSpacing = laneSpacing;
        });
    }
    void PublishSpawnPoint() {
        SpawnVariable().SetValue(SPAWN);
        engine_->RunFrame();
    }
    [[nodiscard]] int SpawnsOf(const std::string& name) const {
        return static_cast<int>(std::count_if(room_->spawns.begin(), room_->spawns.end(),
                                              [&](const auto& s) { return s.templateName == name; }));
    }

    std::unique_ptr<FakeRoom> room_;
    GameObject* arena_ = nullptr;
    GameObject* player_ = nullptr;
    engine::LogCapture log_;
};

TEST_F(MyGameManagerMultiplayerTest, TheMasterSpawnsTheArenaForEveryoneAndKeepsItOnRespawn) {
    room_->master = true;
    MyGameManager& manager = StartArena();
    ASSERT_EQ(SpawnsOf("Beach1"), 1);
    EXPECT_EQ(room_->spawns[0].position, Vector3::Zero());
    EXPECT_EQ(room_->spawns[0].rotation, engine::Quaternion::Identity());
    ASSERT_NE(manager.GetCurrentLevel(), nullptr);
    GameObject* level = manager.GetCurrentLevel();
    EXPECT_TRUE(manager.UnplayableReason.empty()) << manager.UnplayableReason;

    PublishSpawnPoint();
    manager.SetGameStatus(GameStatus::GameLost, false);
    manager.SetGameStatus(GameStatus::GameSpawning, false);
    engine_->RunFrame();
    EXPECT_EQ(SpawnsOf("Beach1"), 1) << "the arena stays the level";
    EXPECT_EQ(manager.GetCurrentLevel(), level);
}

TEST_F(MyGameManagerMultiplayerTest, AnotherClientSpawnsNoArenaOfItsOwn) {
    room_->master = false;
    MyGameManager& manager = StartArena();
    EXPECT_EQ(SpawnsOf("Beach1"), 0);
    EXPECT_EQ(manager.GetCurrentLevel(), nullptr);
    // The master's arena publishes the spawn point here too; the player follows.
    PublishSpawnPoint();
    EXPECT_EQ(SpawnsOf("Player"), 1);
}

TEST_F(MyGameManagerMultiplayerTest, EachPlayerSpawnsThroughTheRoomInALaneOfItsOwn) {
    struct Case {
        std::vector<int> players;  // in the order they joined
        float z;
    };
    for (const Case& c :
         {Case{{1}, 0.0f}, Case{{5, 1}, 2.5f}, Case{{5, 6, 1}, -2.5f}, Case{{5, 6, 7, 1}, 5.0f}, Case{{}, 0.0f}}) {
        room_->players = c.players;
        room_->spawns.clear();
        MyGameManager::ResetForTests();
        MyGameManager& manager = StartArena();
        PublishSpawnPoint();
        ASSERT_EQ(SpawnsOf("Player"), 1);
        const auto& spawn = room_->spawns.back();
        EXPECT_EQ(spawn.templateName, "Player");
        EXPECT_EQ(spawn.position, (Vector3{SPAWN.x, SPAWN.y, c.z})) << c.players.size() << " players";
        EXPECT_EQ(spawn.rotation, engine::Quaternion::Identity());
        ASSERT_NE(manager.GetAnimatedModel(), nullptr) << "the rider of the room's copy";
        GameObject::Destroy(manager.Owner());
        GameObject::Destroy(*manager.currentPlayer);
        engine_->RunFrame();
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "RUN: Creating Network Player"), 5u);
}

TEST_F(MyGameManagerMultiplayerTest, ARespawnDestroysThePlayerThroughTheRoomOnlyWhenItIsOurs) {
    room_->master = true;
    MyGameManager& manager = StartArena();
    PublishSpawnPoint();
    GameObject& first = *manager.currentPlayer;
    manager.SetGameStatus(GameStatus::GameLost, false);
    manager.SetGameStatus(GameStatus::GameSpawning, false);
    EXPECT_EQ(room_->destroyed, std::vector<std::string>{"NetworkPlayer"});
    PublishSpawnPoint();
    ASSERT_NE(manager.currentPlayer.Get(), &first);

    // A player that is not ours (handed to another client) is left to its owner.
    FakeRoom::GiveView(*manager.currentPlayer, 99, 2);
    manager.SetGameStatus(GameStatus::GameLost, false);
    manager.SetGameStatus(GameStatus::GameSpawning, false);
    EXPECT_EQ(room_->destroyed.size(), 1u);
}

TEST_F(MyGameManagerMultiplayerTest, TheArenaRecordsNoLevelResultAndItsNextLevelIsTheMenu) {
    room_->master = true;
    MyGameManager& manager = StartArena();
    PublishSpawnPoint();
    manager.SetGameRunning();
    engine_->RunFrames(30);
    manager.SetGameStatus(GameStatus::LevelFinished, false);
    EXPECT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, nullptr) << "no theme was needed";
    manager.NextLevel();
    EXPECT_TRUE(engine_->Scenes().HasPendingLoad());
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), 0);
}

}  // namespace
}  // namespace vexmoor
