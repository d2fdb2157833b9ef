// The online parts drawn in a real window on a virtual display, over a real room server in this
// process: the lobby of a player who has just made a room, and the arena with two riders, ours
// and a second client's (a bare room client standing in for the other game, sending its barrel's
// pose like a game would), carried up to the first of the room's crates. With VEXMOOR_SCREENSHOT_DIR set the pictures
// are kept there (the README's come from here); otherwise they go to the test's own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "multiplayer/NetworkRoomService.h"
#include "multiplayer/PlayerNetworkHandler.h"
#include "multiplayer/RoomView.h"
#include "player/PlayerMovementScript.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"
#include "support/LevelPicturesSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor {
namespace {

using engine::Color32;
using engine::GameObject;

constexpr Color32 ORANGE{255, 150, 0, 255};  // the start button (tools/content/ui.py)
constexpr float LANE = 2.5f;                 // the second rider's lane
constexpr float AHEAD = 1.5f;                // and how far ahead of ours it rides

class ArenaPicturesTest : public testsupport::LevelPicturesTest {
protected:
    ArenaPicturesTest() : LevelPicturesTest("vexmoor-arena") {}

    void SetUp() override {
        LevelPicturesTest::SetUp();
        if (IsSkipped()) return;
        MenuManager::ResetForTests();
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        room_ = std::make_unique<NetworkRoomService>(
            NetworkRoomService::Settings{.host = "127.0.0.1", .port = server_.Port(), .embedded = false});
        RoomService::Install(room_.get());
        room_->AttachTo(*engine_);
    }
    void TearDown() override {
        guest_.reset();
        room_.reset();
        server_.Stop();
        MenuManager::ResetForTests();
        LevelPicturesTest::TearDown();
    }

    // Frames paced at about 60 a second, so that the room's clock moves as in play.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (guest_) guest_->Service();
            engine_->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return done();
    }

    rooms::RoomServer server_{rooms::RoomServerSettings{.log = [](const std::string&) {}}};
    std::unique_ptr<NetworkRoomService> room_;
    std::unique_ptr<rooms::RoomClient> guest_;
};

TEST_F(ArenaPicturesTest, TheLobbyOfANewRoomAndTheArenaWithTwoRiders) {
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(0));
    ASSERT_TRUE(PlayUntil(
        [] {
            return GameObject::Find("Canvas/MainMenu") != nullptr &&
                   GameObject::Find("Canvas/MainMenu")->ActiveInHierarchy();
        },
        600));
    MenuManager::GetInstance()->ShowScreen(8);
    GameObject& card = *GameObject::Find("Canvas/Online/Card");
    auto part = [&card](const char* name) -> GameObject& { return card.GetTransform().Find(name)->Owner(); };
    ASSERT_TRUE(PlayUntil([&] { return part("FindRoom").ActiveSelf(); }, 300)) << "connected";
    part("FindRoom").GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(PlayUntil([&] { return part("Start").ActiveSelf(); }, 300)) << "the room made";
    engine_->RunFrames(10);
    ExpectNear(LeftPartOf(part("Start")), ORANGE, 14, "start button");
    Picture("lobby.png");

    // A second client joins the room; the host starts.
    guest_ = std::make_unique<rooms::RoomClient>(rooms::RoomEvents{});
    ASSERT_TRUE(guest_->Connect("127.0.0.1", server_.Port(), NetworkRoomService::TITLE));
    ASSERT_TRUE(PlayUntil([&] { return guest_->IsConnected(); }, 300));
    guest_->JoinRandomRoom();
    ASSERT_TRUE(PlayUntil([&] { return guest_->InRoom(); }, 300));
    part("Start").GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(PlayUntil([&] { return engine_->Scenes().ActiveSceneBuildIndex() == ARENA_BUILD_INDEX; }, 300));
    ASSERT_TRUE(PlayUntil(
        [] { return MyGameManager::GetInstance() != nullptr && MyGameManager::GetInstance()->currentPlayer; }, 300));

    // The second client's player rides beside ours, a lane further back and a little ahead, posed as ours is.
    GameObject& ours = *MyGameManager::GetInstance()->currentPlayer;
    const engine::Transform& barrel = ours.GetTransform().Find("Player/Barrel")->Owner().GetTransform();
    const engine::Transform& rider = ours.GetTransform().Find("Player/AnimatedModel")->Owner().GetTransform();
    const engine::Vector3 spawnAt = barrel.Position() + engine::Vector3{AHEAD, 0, LANE};
    guest_->Spawn("Player", {{spawnAt.x, spawnAt.y, spawnAt.z}, {0, 0, 0, 1}}, 0);
    engine::Vector3 at = spawnAt;
    auto send = [&] {
        at = barrel.Position() + engine::Vector3{AHEAD, 0, LANE};
        const engine::Quaternion turn = barrel.Rotation();
        const engine::Quaternion undo = engine::Quaternion::Inverse(turn);
        const engine::Vector3 offset = undo * (rider.Position() - barrel.Position());
        const engine::Quaternion lean = undo * rider.Rotation();
        for (const std::uint32_t view : guest_->Views()) {
            if (!guest_->IsMine(view)) continue;
            rooms::ViewState state{.view = view,
                                   .pose = {{at.x, at.y, at.z}, {turn.x, turn.y, turn.z, turn.w}},
                                   .parameters = {},
                                   .time = 0};
            const float values[7] = {offset.x, offset.y, offset.z, lean.x, lean.y, lean.z, lean.w};
            const char* axes[7] = {"x", "y", "z", "qx", "qy", "qz", "qw"};
            for (int i = 0; i < 7; ++i) state.parameters.emplace_back(std::string("p0") + axes[i], values[i]);
            guest_->SendState(state);
        }
    };
    auto riders = [&] { return engine_->GetWorld().FindObjectsOfType<PlayerNetworkHandler>().size(); };
    ASSERT_TRUE(PlayUntil(
        [&] {
            send();
            return riders() == 2;
        },
        300));
    // Through the countdown, the other rider shown where its client has it.
    PlayUntil(
        [&] {
            send();
            return false;
        },
        6 * 60);
    // Carried up to the first crates (the host's room placed them), so that the picture shows them
    // in the riders' lanes; the camera catches up.
    std::vector<const RoomView*> crates;
    for (const RoomView* view : engine_->GetWorld().FindObjectsOfType<RoomView>())
        if (view->templateName == "Crate") crates.push_back(view);
    ASSERT_GE(crates.size(), 2u);
    float firstCrate = crates.front()->Owner().GetTransform().Position().x;
    for (const RoomView* crate : crates) firstCrate = std::min(firstCrate, crate->Owner().GetTransform().Position().x);
    const engine::Vector3 from = ours.GetTransform().Position();
    ours.GetTransform().SetPosition({firstCrate - 5.0f, from.y, from.z});
    PlayUntil(
        [&] {
            send();
            return false;
        },
        2 * 60);
    int puppets = 0;
    for (PlayerNetworkHandler* player : engine_->GetWorld().FindObjectsOfType<PlayerNetworkHandler>()) {
        if (room_->IsMine(player->Owner())) continue;
        ++puppets;
        EXPECT_FALSE(player->PMS->Enabled());
        const engine::Vector3 shown =
            player->Owner().GetTransform().Find("Player/Barrel")->Owner().GetTransform().Position();
        EXPECT_NEAR(shown.z, at.z, 0.01f) << "in its own lane";
        EXPECT_NEAR(shown.y, at.y, 0.1f) << "about where its client has it a tenth of a second ago, not fallen";
    }
    EXPECT_EQ(puppets, 1);
    EXPECT_EQ(MyGameManager::GetInstance()->getGameStatus(), GameStatus::GameRunning) << "the countdown started us";
    Picture("arena.png");
}

}  // namespace
}  // namespace vexmoor
