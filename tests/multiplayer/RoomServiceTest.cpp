// The process's room service: the offline one until another is installed, and what the offline
// one answers and does.
#include "multiplayer/RoomService.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/debug/LogCapture.h"

namespace vexmoor {
namespace {

using engine::GameObject;

// A room as far as these tests ask about it: connected, and the master client.
class StandInRoom final : public RoomService {
public:
    [[nodiscard]] bool IsConnectedAndReady() const override { return true; }
    [[nodiscard]] bool IsMasterClient() const override { return true; }
    GameObject* Instantiate(std::string_view, const engine::Vector3&, const engine::Quaternion&) override {
        return nullptr;
    }
    void Destroy(GameObject&) override {}
    [[nodiscard]] bool IsMine(const GameObject&) const override { return true; }
};

class RoomServiceTest : public ::testing::Test {
protected:
    void TearDown() override { RoomService::Install(nullptr); }

    engine::LogCapture log;
    engine::Engine engine_{{.headless = true}};
};

TEST_F(RoomServiceTest, CurrentIsTheOfflineServiceUntilAnotherIsInstalled) {
    RoomService& offline = RoomService::Current();
    EXPECT_NE(dynamic_cast<OfflineRoomService*>(&offline), nullptr);
    EXPECT_EQ(&RoomService::Current(), &offline) << "one offline service for the process";

    StandInRoom room;
    RoomService::Install(&room);
    EXPECT_EQ(&RoomService::Current(), &room);
    EXPECT_TRUE(RoomService::Current().IsConnectedAndReady());

    RoomService::Install(nullptr);
    EXPECT_EQ(&RoomService::Current(), &offline);
    EXPECT_FALSE(RoomService::Current().IsConnectedAndReady());
}

TEST_F(RoomServiceTest, OfflineServiceIsNeverConnectedAndOwnsNothing) {
    const RoomService& offline = RoomService::Current();
    const GameObject& player = GameObject::Create("Player");
    EXPECT_FALSE(offline.IsConnectedAndReady());
    EXPECT_FALSE(offline.IsMasterClient());
    EXPECT_FALSE(offline.IsMine(player));
}

TEST_F(RoomServiceTest, OfflineSpawnSpawnsNothingAndSaysSo) {
    const std::size_t objectsBefore = engine_.GetWorld().ObjectCount();
    GameObject* spawned =
        RoomService::Current().Instantiate("Player", engine::Vector3{1, 2, 3}, engine::Quaternion::Identity());
    EXPECT_EQ(spawned, nullptr);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    EXPECT_EQ(engine_.GetWorld().ObjectCount(), objectsBefore);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ROOM: not connected; \"Player\" was not spawned"), 1u);
}

TEST_F(RoomServiceTest, OfflineDestroyLeavesTheObjectAndSaysSo) {
    GameObject& coin = GameObject::Create("Coin");
    RoomService::Current().Destroy(coin);
    engine_.RunFrame();
    EXPECT_EQ(GameObject::Find("Coin"), &coin);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ROOM: not connected; nothing destroyed"), 1u);
}

}  // namespace
}  // namespace vexmoor
