// The networked player as the arena spawns it (Templates/Arena/Player, loaded from assets): which
// copy simulates and which is a puppet, the ownership the barrel and shared objects ask for, and
// the death the owner announces.
#include "multiplayer/PlayerNetworkHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "levelobjects/AnimatorBehaviour.h"
#include "multiplayer/BoxNetworking.h"
#include "multiplayer/RoomTestSupport.h"
#include "player/AnimatedModelScript.h"
#include "player/BarrelScript.h"
#include "player/PlayerMovementScript.h"
#include "player/RagDollChangeScript.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::FakeRoom;

constexpr int ME = 1;
constexpr int OTHER = 2;

class PlayerNetworkHandlerTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        room_ = std::make_unique<FakeRoom>();
        room_->actor = ME;
        MakeManager();  // a level scene's run manager, as the player's components expect
    }
    void TearDown() override {
        room_.reset();
        LevelTest::TearDown();
    }

    // A copy of the networked player with view `view` owned by `owner`, given its view before its
    // components are created, as the room service makes it.
    GameObject& SpawnPlayer(std::uint32_t view, int owner, engine::Vector3 at = {0, 1, 0}) {
        const GameObject* original = Assets().LoadTemplate("Templates/Arena/Player");
        EXPECT_NE(original, nullptr);
        GameObject& holder = GameObject::Create("Holder");
        holder.SetActive(false);
        GameObject& copy =
            GameObject::Instantiate(*original, at, engine::Quaternion::Identity(), &holder.GetTransform());
        FakeRoom::GiveView(copy, view, owner);
        copy.GetTransform().SetParent(nullptr);
        return copy;
    }

    static GameObject& Part(GameObject& player, const std::string& path) {
        engine::Transform* found = player.GetTransform().Find(path);
        if (found == nullptr) throw std::runtime_error("no " + path);
        return found->Owner();
    }

    // What of the copy runs by itself: movement, rider, animation driver, ragdoll swap, barrel
    // collider, and how many of the rider's colliders are on.
    struct Running {
        bool movement, rider, animation, ragdoll, barrelCollider;
        std::size_t riderColliders;
    };
    static Running RunningOf(GameObject& player) {
        std::size_t colliders = 0;
        for (auto* c :
             Part(player, "Player/AnimatedModel/mixamorig:Hips").GetComponentsInChildren<engine::Collider>(true))
            if (c->Enabled()) ++colliders;
        return {player.GetComponentInChildren<PlayerMovementScript>()->Enabled(),
                player.GetComponentInChildren<AnimatedModelScript>()->Enabled(),
                player.GetComponentInChildren<AnimatorBehaviour>()->Enabled(),
                player.GetComponentInChildren<RagDollChangeScript>()->Enabled(),
                Part(player, "Player/Barrel").GetComponent<engine::Collider>()->Enabled(),
                colliders};
    }
    static std::size_t RiderColliderCount(GameObject& player) {
        return Part(player, "Player/AnimatedModel/mixamorig:Hips")
            .GetComponentsInChildren<engine::Collider>(true)
            .size();
    }

    std::unique_ptr<FakeRoom> room_;
    engine::LogCapture log_;
};

TEST_F(PlayerNetworkHandlerTest, OnlyAnotherClientsCopyOnlineBecomesAPuppet) {
    struct Case {
        const char* what;
        bool connected;
        int owner;
        bool puppet;
    };
    for (const Case c : {Case{"offline", false, OTHER, false}, Case{"our own", true, ME, false},
                         Case{"another client's", true, OTHER, true}}) {
        room_->connected = c.connected;
        GameObject& player = SpawnPlayer(7, c.owner);
        const Running running = RunningOf(player);
        const bool on = !c.puppet;
        EXPECT_EQ(running.movement, on) << c.what;
        EXPECT_EQ(running.rider, on) << c.what;
        EXPECT_EQ(running.animation, on) << c.what;
        EXPECT_EQ(running.ragdoll, on) << c.what;
        EXPECT_EQ(running.barrelCollider, on) << c.what;
        ASSERT_GT(RiderColliderCount(player), 0u);
        EXPECT_EQ(running.riderColliders, on ? RiderColliderCount(player) : 0u) << c.what;
        // The puppet's rider is still shown: its look comes from the network.
        EXPECT_TRUE(Part(player, "Player/AnimatedModel/mixamorig:Hips").ActiveInHierarchy()) << c.what;
        GameObject::Destroy(player);
        engine_->RunFrame();
    }
}

TEST_F(PlayerNetworkHandlerTest, OnEachClientOnlyItsOwnOfTwoPlayersRuns) {
    GameObject& mine = SpawnPlayer(3, ME, {0, 1, 0});
    GameObject& theirs = SpawnPlayer(4, OTHER, {0, 1, 2.5f});
    EXPECT_TRUE(RunningOf(mine).movement);
    EXPECT_TRUE(RunningOf(mine).barrelCollider);
    EXPECT_FALSE(RunningOf(theirs).movement);
    EXPECT_FALSE(RunningOf(theirs).barrelCollider);
}

TEST_F(PlayerNetworkHandlerTest, TheOwnerAnnouncesItsDeathWithItsViewAndTheOthersHideTheRider) {
    GameObject& mine = SpawnPlayer(11, ME);
    auto& myDeath = *mine.GetComponentInChildren<RagDollChangeScript>();
    myDeath.ToggleDead();
    ASSERT_EQ(room_->calls.size(), 1u);
    EXPECT_EQ(room_->calls[0].method, "SendDeath");
    EXPECT_EQ(room_->calls[0].view, 11u);
    EXPECT_EQ(DecodeInt32(room_->calls[0].arguments), 11);
    EXPECT_FALSE(Part(mine, "Player/AnimatedModel").ActiveSelf());
    EXPECT_TRUE(Part(mine, "Player/Ragdoll").ActiveSelf()) << "the owner shows the ragdoll";

    // On the other client that copy is a puppet; the call reaches its swap.
    GameObject& puppet = SpawnPlayer(12, OTHER);
    puppet.GetComponentInChildren<RagDollChangeScript>()->SendDeath(12);
    EXPECT_FALSE(Part(puppet, "Player/AnimatedModel").ActiveSelf()) << "the rider disappears";
    EXPECT_FALSE(Part(puppet, "Player/Ragdoll").ActiveSelf()) << "no ragdoll on the receiving side";
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "PLAYER: Get Death of12"), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "PLAYER: Same ID/Player"), 1u);

    // A puppet's own swap sends nothing: it is not its client's player.
    room_->calls.clear();
    puppet.GetComponentInChildren<RagDollChangeScript>()->ToggleDead();
    EXPECT_TRUE(room_->calls.empty());
}

TEST_F(PlayerNetworkHandlerTest, ASharedObjectAsksForItsViewOncePerEntryOfThisClientsPlayer) {
    // A shared box: a trigger volume with BoxNetworking and a view of its own, held by the other.
    auto makeBox = [](const char* name, std::uint32_t view) -> BoxNetworking& {
        GameObject& box = GameObject::Create(name);
        box.SetActive(false);
        box.AddComponent<engine::BoxCollider>().SetTrigger(true);
        auto& networking = box.AddComponent<BoxNetworking>();
        if (view != 0) FakeRoom::GiveView(box, view, OTHER);
        box.SetActive(true);
        return networking;
    };
    BoxNetworking& box = makeBox("Box", 30);
    BoxNetworking& unviewed = makeBox("PlainBox", 0);

    GameObject& mine = SpawnPlayer(10, ME);
    GameObject& puppet = SpawnPlayer(11, OTHER);
    engine::Collider& barrel = *Part(mine, "Player/Barrel").GetComponent<engine::Collider>();
    engine::Collider& bone =
        *Part(mine, "Player/AnimatedModel/mixamorig:Hips").GetComponentInChildren<engine::Collider>();
    engine::Collider& puppetBarrel = *Part(puppet, "Player/Barrel").GetComponent<engine::Collider>();
    GameObject& ground = GameObject::Create("Ground");
    auto& groundCollider = ground.AddComponent<engine::BoxCollider>();

    // What is not this client's own touches the volume on every client: none of it asks.
    box.OnTriggerEnter(groundCollider);
    box.OnTriggerEnter(puppetBarrel);
    EXPECT_TRUE(room_->ownershipRequests.empty());

    // This client's rider arrives barrel first, then a bone: one entry, one request; only the
    // object with a view asks.
    box.OnTriggerEnter(barrel);
    box.OnTriggerEnter(bone);
    unviewed.OnTriggerEnter(barrel);
    EXPECT_EQ(room_->ownershipRequests, std::vector<std::uint32_t>{30});

    // Half out is still in; all out and back again is a new entry, which asks again (someone else
    // may have taken the box meanwhile: the room settles it in arrival order).
    box.OnTriggerExit(barrel);
    box.OnTriggerEnter(barrel);
    EXPECT_EQ(room_->ownershipRequests.size(), 1u);
    box.OnTriggerExit(barrel);
    box.OnTriggerExit(bone);
    box.OnTriggerEnter(bone);
    EXPECT_EQ(room_->ownershipRequests, (std::vector<std::uint32_t>{30, 30}));

    // Once the box is this client's, entering it asks for nothing.
    box.OnTriggerExit(bone);
    box.Owner().GetComponent<RoomView>()->ownerActor = ME;
    box.OnTriggerEnter(barrel);
    EXPECT_EQ(room_->ownershipRequests.size(), 2u);
}

}  // namespace
}  // namespace vexmoor
