// The process's room service: the offline one until another is installed, and what the offline
// one answers and does.
#include "multiplayer/RoomService.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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

// What the room tells its targets: each registered target once, a target removed by an earlier
// one in the same callback not at all, and a target that ends is off the list.
class Listener final : public RoomCallbacks {
public:
    void OnJoinedRoom() override {
        ++joined;
        if (then) then();
    }
    int joined = 0;
    std::function<void()> then;
};

class TellingRoom final : public RoomService {
public:
    [[nodiscard]] bool IsConnectedAndReady() const override { return true; }
    [[nodiscard]] bool IsMasterClient() const override { return false; }
    GameObject* Instantiate(std::string_view, const engine::Vector3&, const engine::Quaternion&) override {
        return nullptr;
    }
    void Destroy(GameObject&) override {}
    [[nodiscard]] bool IsMine(const GameObject&) const override { return false; }
    void Joined() {
        ForEachTarget([](RoomCallbacks& t) { t.OnJoinedRoom(); });
    }
};

TEST_F(RoomServiceTest, CallbacksReachTheTargetsRegisteredWhenTheyStart) {
    TellingRoom room;
    Listener first;
    Listener second;
    room.AddCallbackTarget(first);
    room.AddCallbackTarget(first);  // once is enough
    room.AddCallbackTarget(second);
    room.Joined();
    EXPECT_EQ(first.joined, 1);
    EXPECT_EQ(second.joined, 1);

    Listener late;
    first.then = [&] {
        room.RemoveCallbackTarget(second);
        room.AddCallbackTarget(late);
    };
    room.Joined();
    EXPECT_EQ(first.joined, 2);
    EXPECT_EQ(second.joined, 1) << "removed during the callback";
    EXPECT_EQ(late.joined, 0) << "added during it: from the next one";
    first.then = nullptr;
    {
        Listener gone;
        room.AddCallbackTarget(gone);
    }
    room.Joined();  // would reach the ended listener if it were still listed
    EXPECT_EQ(late.joined, 1);
    room.RemoveCallbackTarget(first);
    room.RemoveCallbackTarget(late);
}

TEST_F(RoomServiceTest, ARemoteCallsIntegerGoesAsFourLittleEndianBytes) {
    struct Case {
        std::int32_t value;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c :
         {Case{0, {0, 0, 0, 0}}, Case{12, {12, 0, 0, 0}}, Case{0x01020304, {4, 3, 2, 1}},
          Case{-1, {0xFF, 0xFF, 0xFF, 0xFF}}, Case{std::numeric_limits<std::int32_t>::min(), {0, 0, 0, 0x80}}}) {
        EXPECT_EQ(EncodeInt32(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeInt32(c.bytes), c.value) << c.value;
    }
    for (const std::vector<std::uint8_t>& wrong : {std::vector<std::uint8_t>{}, {1, 2, 3}, {1, 2, 3, 4, 5}})
        EXPECT_EQ(DecodeInt32(wrong), std::nullopt) << wrong.size() << " bytes";
}

}  // namespace
}  // namespace vexmoor
