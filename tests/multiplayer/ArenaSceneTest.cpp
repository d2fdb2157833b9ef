// The arena scene as built (assets/scenes/Arena.json, build index 4) with its real level and player
// templates, over a room driven by hand: the master's level and player come through the room, the
// countdown starts the run, and the arena's HUD restarts without the fly-by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "multiplayer/BoxNetworking.h"
#include "multiplayer/GameSetupController.h"
#include "multiplayer/MultiplayerCountDown.h"
#include "multiplayer/NetworkRoomService.h"
#include "multiplayer/NetworkUIManager.h"
#include "multiplayer/PlayerNetworkHandler.h"
#include "multiplayer/RoomTestSupport.h"
#include "multiplayer/RoomTransformView.h"
#include "multiplayer/SharedObjectSpawner.h"
#include "player/BarrelScript.h"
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
                            {"Crate", Assets().LoadTemplate("Templates/Arena/Crate")},
                            {"Player", Assets().LoadTemplate("Templates/Arena/Player")}};
        ASSERT_NE(room_->templates["Beach1"], nullptr);
        ASSERT_NE(room_->templates["Player"], nullptr);
        ASSERT_NE(room_->templates["Crate"], nullptr);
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

    [[nodiscard]] std::vector<const FakeRoom::Spawn*> SpawnsOf(const std::string& name) const {
        std::vector<const FakeRoom::Spawn*> found;
        for (const FakeRoom::Spawn& spawn : room_->spawns)
            if (spawn.templateName == name) found.push_back(&spawn);
        return found;
    }
    [[nodiscard]] std::vector<GameObject*> Crates() const {
        std::vector<GameObject*> crates;
        for (BoxNetworking* box : engine_->GetWorld().FindObjectsOfType<BoxNetworking>())
            crates.push_back(&box->Owner());
        return crates;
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

TEST_F(ArenaSceneTest, TheMasterPutsTheSharedCratesIntoTheRoomOnceAlongTheLanesPastTheStart) {
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    Frames(2);
    const std::vector<const FakeRoom::Spawn*> crates = SpawnsOf("Crate");
    ASSERT_GE(crates.size(), 2u) << "a few crates for the riders to push about";
    EXPECT_EQ(room_->properties.count(SharedObjectSpawner::PLACED_PROPERTY), 1u);
    const engine::Vector3 start = MyGameManager::GetInstance()->GetSpawnPosition();
    const float spacing = MyGameManager::GetInstance()->ArenaLaneSpacing;
    for (const FakeRoom::Spawn* crate : crates) {
        EXPECT_GE(crate->position.x, start.x + 10) << "no crate in the way at the start";
        const float lane = crate->position.z / spacing;
        EXPECT_NEAR(lane, std::round(lane), 1e-4) << "in a rider's lane";
        EXPECT_LE(std::abs(lane), 2.0f);
    }
    Frames(30);
    EXPECT_EQ(SpawnsOf("Crate").size(), crates.size()) << "placed once";

    // Each is a shared object: handed over on request, with a reach a little beyond its box, and
    // kept in step by its holder.
    const NetworkRoomService::TemplateEntry* entry = NetworkRoomService::TemplateFor("Crate");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->transferable);
    EXPECT_FALSE(NetworkRoomService::TemplateFor("Player")->transferable);
    EXPECT_FALSE(NetworkRoomService::TemplateFor("Beach1")->transferable);
    ASSERT_EQ(Crates().size(), crates.size());
    for (GameObject* crate : Crates()) {
        EXPECT_NE(crate->GetComponent<RoomTransformView>(), nullptr);
        const engine::Rigidbody* body = crate->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsKinematic()) << "the master's own: its physics moves it";
        float solid = 0;
        float reach = 0;
        for (const engine::BoxCollider* box : crate->GetComponents<engine::BoxCollider>())
            (box->IsTrigger() ? reach : solid) = box->Size().x;
        EXPECT_GT(solid, 0);
        EXPECT_GT(reach, solid);
        EXPECT_LT(reach, solid * 2);
    }
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, ""));
}

TEST_F(ArenaSceneTest, AClientThatIsNotTheMasterPlacesNoCratesOfItsOwn) {
    room_->master = false;
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    Frames(10);
    EXPECT_TRUE(SpawnsOf("Crate").empty());
    // Master later (the first one left before placing them): it places them then, once.
    room_->master = true;
    Frames(2);
    const std::size_t placed = SpawnsOf("Crate").size();
    EXPECT_GE(placed, 2u);
    // A master that takes over a room whose crates are in places none.
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    Frames(10);
    EXPECT_EQ(SpawnsOf("Crate").size(), placed);
}

TEST_F(ArenaSceneTest, ARiderRollingIntoACratePushesItOnAndGetsBy) {
    room_->time = 1000.0;
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(ARENA_BUILD_INDEX));
    Frames(5 * 60);
    MyGameManager& manager = *MyGameManager::GetInstance();
    ASSERT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    ASSERT_TRUE(manager.currentPlayer);
    // The crate in the player's lane nearest the start.
    GameObject* crate = nullptr;
    for (GameObject* candidate : Crates())
        if (std::abs(candidate->GetTransform().Position().z) < 0.1f &&
            (crate == nullptr || candidate->GetTransform().Position().x < crate->GetTransform().Position().x))
            crate = candidate;
    ASSERT_NE(crate, nullptr) << "a crate in the first lane";
    const engine::Vector3 crateAt = crate->GetTransform().Position();
    auto* barrel = manager.currentPlayer->GetComponentInChildren<BarrelScript>();
    ASSERT_NE(barrel, nullptr);
    // Carried (barrel and rider) to a few metres before it, then rolled at it at a rider's pace.
    const engine::Vector3 from = manager.currentPlayer->GetTransform().Position();
    manager.currentPlayer->GetTransform().SetPosition({crateAt.x - 4, from.y, from.z});
    Frames(3);
    engine::Rigidbody& barrelBody = *barrel->GetComponent<engine::Rigidbody>();
    barrelBody.SetVelocity({6, 0, 0});
    for (int frame = 0; frame < 3 * 60 && barrel->GetTransform().Position().x < crateAt.x + 1; ++frame) Frames(1);
    EXPECT_GT(crate->GetTransform().Position().x, crateAt.x + 0.5f) << "pushed on";
    EXPECT_GT(barrel->GetTransform().Position().x, crateAt.x) << "the crate does not stop the rider";
}

}  // namespace
}  // namespace vexmoor
