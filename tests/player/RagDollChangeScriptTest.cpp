// The rider's death view: the real run manager spawns a player template built
// here (an animated rider with a few bones and its damage particles, and an inactive ragdoll with
// bodies on its bones), the run is lost, and the ragdoll takes the rider's place. The room service
// is the offline one unless a test installs a stand-in for an online room.
#include "player/RagDollChangeScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "multiplayer/RoomService.h"
#include "player/SpawnLocation.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::RagDollChangeScript;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::RotationWithin;

constexpr float STEP = 0.02f;
constexpr int VIEW_ID = 7;
constexpr float SAME_ROTATION_DEGREES = 0.01f;  // a copied pose turns by no more than this
constexpr std::string_view MISMATCH_LINE = "PLAYER: Transforms aren't the same;";

const Vector3 SPAWN_POINT{4, 3, 0};
const Vector3 RIDER_VELOCITY{4, 1, 0};

// Bones of the rider that have a counterpart in the ragdoll, by path below the rider's (and the
// ragdoll's) root.
const char* const BONES[] = {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Leg", "Tail"};

// An online room as far as the ragdoll swap asks about it.
class StandInRoom final : public vexmoor::RoomService {
public:
    StandInRoom(bool connected, bool mine) : connected_(connected), mine_(mine) {}
    [[nodiscard]] bool IsConnectedAndReady() const override { return connected_; }
    [[nodiscard]] bool IsMasterClient() const override { return false; }
    GameObject* Instantiate(std::string_view, const Vector3&, const Quaternion&) override { return nullptr; }
    void Destroy(GameObject&) override {}
    [[nodiscard]] bool IsMine(const GameObject&) const override { return mine_; }

private:
    bool connected_;
    bool mine_;
};

struct RagdollSetup {
    bool ragdollHasLeg = true;  // false: the ragdoll's hips have one child fewer than the rider's
};

class RagdollTest : public vexmoor::testsupport::LevelTest {
protected:
    void TearDown() override {
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        LevelTest::TearDown();
    }

    GameObject& Bone(GameObject& parent, const std::string& name, Vector3 position, Quaternion rotation = {}) {
        GameObject& bone = MakeTemplateChild(parent, name);
        bone.GetTransform().SetLocalPosition(position);
        bone.GetTransform().SetLocalRotation(rotation);
        return bone;
    }
    // A ragdoll bone: a body of its own, free of gravity so that its motion is the rider's velocity.
    GameObject& BodyBone(GameObject& parent, const std::string& name) {
        GameObject& bone = Bone(parent, name, Vector3::Zero());
        bone.AddComponent<Rigidbody>().SetUseGravity(false);
        return bone;
    }

    GameObject& MakeLevelTemplate() {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<vexmoor::SpawnLocation>()._SpawnLocation = &SpawnVariable();
        return level;
    }

    GameObject& MakePlayerTemplate(const RagdollSetup& setup) {
        GameObject& player = MakeTemplate("Player");

        // The animated rider, leaning, its bones posed every which way.
        GameObject& rider = Bone(player, std::string(vexmoor::Helpers::ANIMATED_MODEL), {0, 1.2f, 0},
                                 Quaternion::AngleAxis(15, Vector3::Right()));
        rider.AddComponent<engine::BoxCollider>().SetSize({0.4f, 1.0f, 0.4f});
        rider.AddComponent<Rigidbody>().SetUseGravity(false);
        GameObject& hips = Bone(rider, "Hips", {0, 0.1f, 0}, Quaternion::Euler(10, 20, 30));
        GameObject& spine = Bone(hips, "Spine", {0, 0.3f, 0.05f}, Quaternion::Euler(-15, 0, 5));
        Bone(spine, "Head", {0, 0.3f, 0}, Quaternion::Euler(0, 40, 0));
        Bone(hips, "Leg", {0.1f, -0.4f, 0}, Quaternion::Euler(30, 0, 0));
        GameObject& particles = Bone(rider, "DamageParticles", {0, 0.5f, 0});
        particles.SetTag("PSDamage");
        Bone(particles, "Sparks", {0, 0.5f, 0.2f}, Quaternion::Euler(0, 0, 45));
        Bone(rider, "Tail", {0, -0.3f, -0.2f}, Quaternion::Euler(60, 0, 0));

        // The ragdoll: the same bones, all authored at its origin.
        GameObject& ragdoll = Bone(player, "Ragdoll", {0.5f, 1.0f, 0});
        ragdoll.SetTag(std::string(vexmoor::Helpers::RAGDOLL_TAG));
        GameObject& ragdollHips = BodyBone(ragdoll, "Hips");
        BodyBone(BodyBone(ragdollHips, "Spine"), "Head");
        if (setup.ragdollHasLeg) BodyBone(ragdollHips, "Leg");
        // The particles' place holds no body and has a child of its own, which the copy leaves alone.
        Bone(Bone(ragdoll, "DamageSlot", Vector3::Zero()), "Slot", {0, 0.1f, 0});
        BodyBone(ragdoll, "Tail");

        auto& swap = player.AddComponent<RagDollChangeScript>();
        swap.AnimatedModel = &rider;
        swap.Ragdoll = &ragdoll;
        swap.viewId = VIEW_ID;
        return player;
    }

    // Spawns the player, starts the run and sets the rider moving.
    MyGameManager& StartRun(const RagdollSetup& setup = {}) {
        GameObject& level = MakeLevelTemplate();
        GameObject& player = MakePlayerTemplate(setup);
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr) << "no player spawned";
        manager.SetGameRunning();
        Rider(manager).GetComponent<Rigidbody>()->SetVelocity(RIDER_VELOCITY);
        Step();
        return manager;
    }

    static GameObject& Part(const MyGameManager& manager, const std::string& path) {
        Transform* found = manager.currentPlayer->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->Owner();
    }
    static GameObject& Rider(const MyGameManager& manager) {
        return Part(manager, std::string(vexmoor::Helpers::ANIMATED_MODEL));
    }
    static GameObject& Ragdoll(const MyGameManager& manager) { return Part(manager, "Ragdoll"); }
    static Transform& RiderBone(const MyGameManager& manager, const std::string& path) {
        return Part(manager, std::string(vexmoor::Helpers::ANIMATED_MODEL) + "/" + path).GetTransform();
    }
    static Transform& RagdollBone(const MyGameManager& manager, const std::string& path) {
        return Part(manager, "Ragdoll/" + path).GetTransform();
    }
    static RagDollChangeScript& Swap(const MyGameManager& manager) {
        return *manager.currentPlayer->GetComponent<RagDollChangeScript>();
    }

    // Index of the first info line equal to `text`, or -1.
    [[nodiscard]] long InfoLine(std::string_view text) const {
        const std::vector<std::string> lines = log.Texts(engine::LogLevel::Info);
        const auto at = std::find(lines.begin(), lines.end(), text);
        return at == lines.end() ? -1 : at - lines.begin();
    }

    engine::LogCapture log;
};

// --- the swap

TEST_F(RagdollTest, LostRunSwapsTheRiderForARagdollPosedLikeItAndMovingWithIt) {
    MyGameManager& manager = StartRun();
    GameObject& rider = Rider(manager);
    GameObject& ragdoll = Ragdoll(manager);
    EXPECT_FALSE(ragdoll.ActiveSelf()) << "the ragdoll waits, inactive, from creation";
    const Vector3 ragdollRoot = ragdoll.GetTransform().Position();
    const Quaternion ragdollRootRotation = ragdoll.GetTransform().Rotation();
    const Vector3 slotLocal = RagdollBone(manager, "DamageSlot/Slot").LocalPosition();
    Step(3);
    EXPECT_TRUE(rider.ActiveSelf()) << "no swap while running";

    manager.SetGameStatus(GameStatus::GameLost, false);
    ASSERT_EQ(manager.getGameStatus(), GameStatus::GameLost);
    Step();
    EXPECT_TRUE(Swap(manager).toggledead);
    EXPECT_FALSE(rider.ActiveSelf()) << "the rider is hidden";
    EXPECT_TRUE(ragdoll.ActiveSelf()) << "the ragdoll is shown";

    for (const char* bone : BONES) {
        SCOPED_TRACE(bone);
        const Transform& from = RiderBone(manager, bone);
        const Transform& to = RagdollBone(manager, bone);
        EXPECT_TRUE(Near(to.Position(), from.Position()));
        EXPECT_TRUE(RotationWithin(to.Rotation(), from.Rotation(), SAME_ROTATION_DEGREES));
        EXPECT_TRUE(Near(to.Owner().GetComponent<Rigidbody>()->Velocity(), RIDER_VELOCITY));
    }
    EXPECT_TRUE(Near(ragdoll.GetTransform().Position(), ragdollRoot)) << "the roots are not moved";
    EXPECT_TRUE(RotationWithin(ragdoll.GetTransform().Rotation(), ragdollRootRotation, SAME_ROTATION_DEGREES));
    EXPECT_TRUE(Near(RagdollBone(manager, "DamageSlot/Slot").LocalPosition(), slotLocal))
        << "nothing is copied from inside the damage particles";
    EXPECT_FALSE(log.Contains(MISMATCH_LINE));

    // The bodies carry the velocity into the simulation.
    const Vector3 hips = RagdollBone(manager, "Hips").Position();
    Step();
    EXPECT_TRUE(Near(RagdollBone(manager, "Hips").Position(), hips + RIDER_VELOCITY * STEP));
}

TEST_F(RagdollTest, SwapHappensOncePerPlayer) {
    MyGameManager& manager = StartRun();
    manager.SetGameStatus(GameStatus::GameLost, false);
    Step();
    ASSERT_TRUE(Swap(manager).toggledead);
    // Put the rider back by hand: a second swap would hide it again.
    Ragdoll(manager).SetActive(false);
    Rider(manager).SetActive(true);
    Step(5);
    EXPECT_TRUE(Rider(manager).ActiveSelf());
    EXPECT_FALSE(Ragdoll(manager).ActiveSelf());
}

TEST_F(RagdollTest, MismatchedHierarchyStopsTheCopyAtThatLevel) {
    MyGameManager& manager = StartRun({.ragdollHasLeg = false});
    const Vector3 spineLocal = RagdollBone(manager, "Hips/Spine").LocalPosition();
    const Vector3 headLocal = RagdollBone(manager, "Hips/Spine/Head").LocalPosition();
    manager.SetGameStatus(GameStatus::GameLost, false);
    Step();

    EXPECT_EQ(log.Count(MISMATCH_LINE), 1u);
    EXPECT_FALSE(Rider(manager).ActiveSelf());
    EXPECT_TRUE(Ragdoll(manager).ActiveSelf()) << "the swap goes on regardless";
    // The hips themselves sit at a level that matches; below them the ragdoll keeps its pose.
    EXPECT_TRUE(Near(RagdollBone(manager, "Hips").Position(), RiderBone(manager, "Hips").Position()));
    EXPECT_TRUE(Near(RagdollBone(manager, "Hips/Spine").LocalPosition(), spineLocal));
    EXPECT_TRUE(Near(RagdollBone(manager, "Hips/Spine/Head").LocalPosition(), headLocal));
    EXPECT_FALSE(Near(RagdollBone(manager, "Hips/Spine").Position(), RiderBone(manager, "Hips/Spine").Position()));
    // Siblings after the mismatch are still copied.
    EXPECT_TRUE(Near(RagdollBone(manager, "Tail").Position(), RiderBone(manager, "Tail").Position()));
}

// --- online rooms

struct RoomCase {
    const char* name;
    bool connected;
    bool mine;
    bool swaps;
};

class RagdollRoomTest : public RagdollTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RagdollRoomTest, OnlyTheOwnerOfAnOnlinePlayerSwaps) {
    const RoomCase& c = GetParam();
    StandInRoom room(c.connected, c.mine);
    vexmoor::RoomService::Install(&room);
    MyGameManager& manager = StartRun();
    manager.SetGameStatus(GameStatus::GameLost, false);
    Step();
    EXPECT_TRUE(Swap(manager).toggledead) << "the decision is made once either way";
    EXPECT_EQ(Rider(manager).ActiveSelf(), !c.swaps);
    EXPECT_EQ(Ragdoll(manager).ActiveSelf(), c.swaps);
    vexmoor::RoomService::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RagdollRoomTest,
                         ::testing::Values(RoomCase{"Offline", false, false, true},
                                           RoomCase{"OnlineOwner", true, true, true},
                                           RoomCase{"OnlineOtherClientsPlayer", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeathCase {
    const char* name;
    int id;
    const char* line;
};

class RagdollSendDeathTest : public RagdollTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(RagdollSendDeathTest, RemoteDeathHidesTheRiderOnly) {
    const DeathCase& c = GetParam();
    MyGameManager& manager = StartRun();
    // Remote calls arrive by name, like this.
    ASSERT_TRUE(Swap(manager).CallMethod("SendDeath", c.id));

    const long announced = InfoLine("PLAYER: Get Death of" + std::to_string(c.id));
    const long verdict = InfoLine(c.line);
    ASSERT_GE(announced, 0);
    EXPECT_GT(verdict, announced);
    EXPECT_FALSE(Rider(manager).ActiveSelf());
    Step();
    EXPECT_FALSE(Ragdoll(manager).ActiveSelf()) << "no ragdoll on the receiving side";
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameRunning) << "this client's run goes on";
}

INSTANTIATE_TEST_SUITE_P(Ids, RagdollSendDeathTest,
                         ::testing::Values(DeathCase{"OwnId", VIEW_ID, "PLAYER: Same ID/Player"},
                                           DeathCase{"OtherId", 3, "PLAYER: ToggleDeadNetwork"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
