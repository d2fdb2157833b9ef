// The barrel in a level run: its spin limit until the start, its impact sounds, and the hinge to
// the rider that breaks at a loss and kills the rider when it gives way during the run.
#include "player/BarrelScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "multiplayer/RoomTestSupport.h"
#include "player/PlayerMovementScript.h"
#include "support/BarrelTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using vexmoor::BarrelScript;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::barrel::BARREL_MAX_SPEED;
using vexmoor::testsupport::barrel::BarrelTest;
using vexmoor::testsupport::barrel::Lean;
using vexmoor::testsupport::barrel::NO_SPIN;
using vexmoor::testsupport::barrel::RIDER_HANGING;
using vexmoor::testsupport::barrel::SPAWN_POINT;

// --- before the start

TEST_F(BarrelTest, BarrelCannotSpinBeforeTheStartEventAndSpinsUpToItsLimitAfter) {
    MyGameManager& manager = SpawnPlayer({.riderRotation = Lean(0.1f)});
    Rigidbody& barrel = BarrelBody(manager);
    Rigidbody& rider = RiderBody(manager);
    EXPECT_LE(barrel.MaxAngularVelocity(), NO_SPIN) << "no spin from creation";
    EXPECT_FALSE(barrel.IsKinematic());

    // However the rider leans and whatever hits the barrel, it does not roll during the intro.
    for (GameStatus intro : {GameStatus::GameSpawning, GameStatus::CameraAnimated}) {
        SCOPED_TRACE(static_cast<int>(intro));
        manager.SetGameStatus(intro, false);
        barrel.SetAngularVelocity({0, 0, 20});
        Step(3);
        EXPECT_LE(barrel.AngularVelocity().Magnitude(), NO_SPIN);
        EXPECT_EQ(Movement(manager).rotationAngle, 0.0f) << "no torque before the start";
        EXPECT_FALSE(rider.UseGravity()) << "the rider's gravity stays as authored";
    }

    // The body is in the world by now: its centre of mass would be its off-centre collider's.
    EXPECT_TRUE(Near(barrel.CenterOfMass(), Vector3::Zero(), 1e-6f));

    StartRun();
    ASSERT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    EXPECT_TRUE(rider.UseGravity());
    EXPECT_FLOAT_EQ(barrel.MaxAngularVelocity(), static_cast<float>(BARREL_MAX_SPEED));
    barrel.SetAngularVelocity({0, 0, 20});
    Step();
    EXPECT_NEAR(barrel.AngularVelocity().Magnitude(), static_cast<float>(BARREL_MAX_SPEED), 1e-3f);
    EXPECT_FLOAT_EQ(Movement(manager).rotationAngle, 0.1f);
}

// --- impact sounds

struct HitCase {
    const char* name;
    std::string tag;
    Vector3 relativeVelocity;
    Vector3 impulse;
    bool plays;
    float volume;
};

TEST_F(BarrelTest, ImpactSoundFollowsTheStrengthOfTheHit) {
    MyGameManager& manager = SpawnPlayer({.movement = false});
    BarrelScript& barrel = Barrel(manager);
    engine::AudioSource& source = *barrel.BarrelHitAS;
    auto& ownCollider = *Part(manager, "Barrel").GetComponent<engine::Collider>();
    GameObject& rock = GameObject::Create("Rock");
    auto& rockCollider = rock.AddComponent<engine::BoxCollider>();

    const HitCase cases[] = {
        // |relative velocity| 10 (6, 8, 0) times |impulse| 29: strength 290
        {"just below the threshold", "Untagged", {6, 8, 0}, {0, 29, 0}, false, 0},
        {"at the threshold", "Untagged", {6, 8, 0}, {0, 0, 30}, true, 0.012f},
        {"a hard landing", "Road", {0, -20, 0}, {30, 40, 0}, true, 0.04f},
        {"the rider's own bone", std::string(vexmoor::Helpers::SKELETON_TAG), {0, -20, 0}, {0, 500, 0}, false, 0},
    };
    int plays = 0;
    float volume = source.volume;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        rock.SetTag(c.tag);
        const engine::Collision hit(ownCollider, rockCollider, nullptr, c.relativeVelocity, c.impulse, {});
        barrel.OnCollisionEnter(hit);
        if (c.plays) {
            ++plays;
            volume = c.volume;
        }
        EXPECT_EQ(source.PlayCount(), plays);
        EXPECT_EQ(source.OneShotVoices(), plays) << "each hit overlaps the earlier ones";
        EXPECT_FLOAT_EQ(source.volume, volume);
        EXPECT_FALSE(source.IsPlaying()) << "one-shots only";
    }
    EXPECT_NO_THROW(barrel.GameLost()) << "a barrel without a hinge has nothing to break";
}

// In the online arena the barrel asks for the networked object it touches (the room decides what
// may change hands); objects without a view ask nothing.
TEST_F(BarrelTest, ContactWithANetworkedObjectAsksTheRoomForItsOwnership) {
    MyGameManager& manager = SpawnPlayer({.movement = false});
    vexmoor::testsupport::FakeRoom room;
    BarrelScript& barrel = Barrel(manager);
    auto& ownCollider = *Part(manager, "Barrel").GetComponent<engine::Collider>();
    GameObject& crate = GameObject::Create("Crate");
    GameObject& side = GameObject::Create("Side");
    side.GetTransform().SetParent(&crate.GetTransform());
    auto& sideCollider = side.AddComponent<engine::BoxCollider>();
    vexmoor::testsupport::FakeRoom::GiveView(crate, 21, 2);
    GameObject& rock = GameObject::Create("Rock");
    auto& rockCollider = rock.AddComponent<engine::BoxCollider>();

    barrel.OnCollisionEnter(engine::Collision(ownCollider, rockCollider, nullptr, {1, 0, 0}, {1, 0, 0}, {}));
    EXPECT_TRUE(room.ownershipRequests.empty());
    barrel.OnCollisionEnter(engine::Collision(ownCollider, sideCollider, nullptr, {1, 0, 0}, {1, 0, 0}, {}));
    EXPECT_EQ(room.ownershipRequests, std::vector<std::uint32_t>{21}) << "the view of the part's object";
}

// Writes down the barrel's contacts as the physics world reports them.
class BarrelContactProbe : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override {
        strengths.push_back(collision.RelativeVelocity().Magnitude() * collision.Impulse().Magnitude());
    }
    std::vector<float> strengths;
};

TEST_F(BarrelTest, LandingOnTheFloorPlaysTheImpactOnce) {
    MyGameManager& manager = SpawnPlayer({.movement = false, .barrelGravity = true, .barrelMass = 20.0f});
    GameObject& barrelObject = Part(manager, "Barrel");
    auto& probe = barrelObject.AddComponent<BarrelContactProbe>();
    engine::AudioSource& source = *Barrel(manager).BarrelHitAS;

    for (int frame = 0; frame < 60 && probe.strengths.empty(); ++frame) Step();
    ASSERT_EQ(probe.strengths.size(), 1u) << "the barrel never reached the floor";
    const float strength = probe.strengths.front();
    ASSERT_GE(strength, BarrelScript::MIN_HIT_STRENGTH) << "the fall is too gentle to test the sound";
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_NEAR(source.volume, strength / 25000.0f, 1e-6f);

    Step(20);  // resting on the floor is no new contact
    EXPECT_EQ(source.PlayCount(), 1);
}

// --- the joint to the rider

TEST_F(BarrelTest, GameLostBreaksTheHingeAtTheNextStep) {
    MyGameManager& manager = SpawnPlayer(
        {.movement = false, .riderAt = RIDER_HANGING, .riderKinematic = false, .riderGravity = true, .hinge = true});
    manager.SetGameRunning();
    Rigidbody& rider = RiderBody(manager);
    GameObject& barrel = Part(manager, "Barrel");
    Step(10);
    auto* hinge = barrel.GetComponent<engine::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    ASSERT_TRUE(hinge->IsActive());
    Rigidbody& barrelBody = BarrelBody(manager);
    const float hanging = barrelBody.Position().y - rider.Position().y;
    EXPECT_NEAR(hanging, -RIDER_HANGING.y, 0.01f) << "the hinge holds the rider";

    manager.SetGameStatus(GameStatus::GameLost, false);
    EXPECT_EQ(hinge->BreakForce(), 0.0f) << "the game-lost event reaches the barrel";
    EXPECT_TRUE(hinge->IsActive()) << "it gives way only at the next step";

    Step();
    EXPECT_EQ(barrel.GetComponent<engine::HingeJoint>(), nullptr) << "broken and removed";
    Step(16);
    EXPECT_GT(barrelBody.Position().y - rider.Position().y, hanging + 0.3f) << "the rider falls free";
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameLost);
}

struct BreakCase {
    const char* name;
    GameStatus status;  // when the joint breaks
    GameStatus after;
    float collisionTime;
    int crackingPlays;
};

class BarrelBreakTest : public BarrelTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BarrelBreakTest, BrokenHingeKillsTheRiderUnlessTheLevelIsFinished) {
    const BreakCase& c = GetParam();
    MyGameManager& manager = SpawnPlayer({.movement = false,
                                          .riderAt = RIDER_HANGING,
                                          .riderKinematic = false,
                                          .riderGravity = true,
                                          .hinge = true,
                                          .breakForce = 200.0f});
    manager.SetGameRunning();
    Step(5);
    GameObject& barrel = Part(manager, "Barrel");
    ASSERT_NE(barrel.GetComponent<engine::HingeJoint>(), nullptr) << "the rider's weight alone broke it";
    manager.SetGameStatus(c.status, false);
    ASSERT_EQ(manager.getGameStatus(), c.status);

    // A hard jolt: far more than 200 N to stop 30 m/s of rider within a step.
    RiderBody(manager).AddForce({0, -30, 0}, engine::ForceMode::VelocityChange);
    Step();
    EXPECT_EQ(barrel.GetComponent<engine::HingeJoint>(), nullptr) << "the joint did not break";
    EXPECT_EQ(manager.getGameStatus(), c.after);
    EXPECT_NEAR(CollisionTime().Value, c.collisionTime, 1e-6f);
    EXPECT_EQ(manager._Health->SkeletonBonesCracking->PlayCount(), c.crackingPlays);
}

INSTANTIATE_TEST_SUITE_P(
    Break, BarrelBreakTest,
    ::testing::Values(BreakCase{"WhileRunning", GameStatus::GameRunning, GameStatus::GameLost, 0.6f, 1},
                      BreakCase{"AfterTheFinish", GameStatus::LevelFinished, GameStatus::LevelFinished, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- outside a level scene

TEST_F(BarrelTest, WithoutARunManagerTheBarrelSitsStillAndSteeringFails) {
    expectCallbacksToSucceed = false;
    GameObject& player = GameObject::Instantiate(MakePlayerTemplate({}), SPAWN_POINT, Quaternion::Identity());
    auto& barrel = *player.GetComponentInChildren<BarrelScript>();
    EXPECT_FALSE(barrel.Enabled());
    EXPECT_LE(barrel.barrelRB->MaxAngularVelocity(), NO_SPIN) << "the body is set up all the same";

    engine_->RunFrame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "at PlayerMovementScript.Update on 'Player'"));
}

}  // namespace
