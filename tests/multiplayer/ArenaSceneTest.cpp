// The arena scene as built (assets/scenes/Arena.json, build index 4) with its real level and player
// templates, over a room driven by hand: the master's level and player come through the room, the
// countdown starts the run, and the arena's HUD restarts without the fly-by.
#include <gtest/gtest.h>

#include <string>

#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "multiplayer/GameSetupController.h"
#include "multiplayer/MultiplayerCountDown.h"
#include "multiplayer/NetworkUIManager.h"
#include "multiplayer/PlayerNetworkHandler.h"
#include "multiplayer/RoomTestSupport.h"
#include "player/PlayerMovementScript.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

class ArenaSkipHeard : public engine::Component {
public:
    void Heard() { ++heard; }
    int heard = 0;
};

}  // namespace

VEX_REGISTER(ArenaSkipHeard) {
    type.Method("Heard", &ArenaSkipHeard::Heard);
}

namespace {

using engine::GameObject;
using testsupport::FakeRoom;

class ArenaSceneTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        room_ = std::make_unique<FakeRoom>();
        room_->templates = {{"Beach1", Assets().LoadTemplate("Templates/Arena/Beach1")},
                            {"Player", Assets().LoadTemplate("Templates/Arena/Player")}};
        ASSERT_NE(room_->templates["Beach1"], nullptr);
        ASSERT_NE(room_->templates["Player"], nullptr);
        room_->inRoom = true;
        room_->master = true;
        room_->players = {1};
    }
    void TearDown() override {
        room_.reset();
        LevelTest::TearDown();
    }

    // Frames of 1/60 s on the shared clock as well.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            room_->time += 1.0 / 60.0;
            engine_->RunFrame();
        }
    }

    std::unique_ptr<FakeRoom> room_;
    engine::LogCapture log_;
};

TEST_F(ArenaSceneTest, TheArenaIsBuildIndexFourAndPlaysAMatchFromTheCountdown) {
    ASSERT_EQ(engine_->Scenes().SceneNameAt(ARENA_BUILD_INDEX), "Arena");
    room_->time = 1000.0;
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    MyGameManager& manager = *MyGameManager::GetInstance();
    ASSERT_TRUE(manager.MultiplayerLevel.IsSet());
    ASSERT_GE(room_->spawns.size(), 1u);
    EXPECT_EQ(room_->spawns[0].templateName, "Beach1");

    Frames(2);
    ASSERT_TRUE(manager.currentPlayer) << "the arena's spawn point let the player spawn";
    EXPECT_EQ(room_->spawns.back().templateName, "Player");
    EXPECT_TRUE(manager.currentPlayer->GetComponentInChildren<PlayerMovementScript>()->Enabled())
        << "our own player is not a puppet";
    EXPECT_EQ(room_->properties.count("StartTime"), 1u);

    ASSERT_NE(engine_->GetWorld().FindObjectOfType<MultiplayerCountDown>(), nullptr);
    EXPECT_NE(engine_->GetWorld().FindObjectOfType<GameSetupController>(), nullptr);
    Frames(60);
    EXPECT_NE(manager.getGameStatus(), GameStatus::GameRunning) << "not before the countdown ends";
    Frames(4 * 60);
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameRunning) << "4.5 s after the start time";
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, ""));
}

TEST_F(ArenaSceneTest, TheArenaHudRestartsWithoutTheFlyBy) {
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    Frames(2);
    auto* hud = engine_->GetWorld().FindObjectOfType<NetworkUIManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->SkipIntro.IsSet());
    auto& skips = GameObject::Create("Skips").AddComponent<ArenaSkipHeard>();
    Listen(*hud->SkipIntro, skips, "Heard");
    MyGameManager& manager = *MyGameManager::GetInstance();
    manager.SetGameStatus(GameStatus::GameLost, false);
    hud->RestartLevelButton();
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameSpawning);
    EXPECT_EQ(room_->destroyed.size(), 1u) << "our player went through the room";
    EXPECT_EQ(skips.heard, 1);
}

}  // namespace
}  // namespace vexmoor
