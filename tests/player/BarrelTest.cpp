// The barrel and the steering that turns it, in a level run: the real run manager spawns a player
// template built here (a barrel body with its script, a rider body and the movement script, wired
// to the real event and variable assets) and the physics world steps them. Frames of exactly one
// physics step (0.02 s) make the changes per step readable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/GameEvent.h"
#include "core/GameEventListener.h"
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
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "player/BarrelScript.h"
#include "player/PlayerMovementScript.h"
#include "player/SpawnLocation.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using vexmoor::BarrelScript;
using vexmoor::GameEvent;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::PlayerMovementScript;

constexpr double STEP_FRAME = 0.02;  // a frame of exactly one physics step
constexpr float STEP = 0.02f;
constexpr int BARREL_ACCELERATION = 20;
constexpr int BARREL_MAX_SPEED = 10;  // rad/s
constexpr float NO_SPIN = 1e-5f;      // rad/s: what a spin limit of 0 lets through

const Vector3 SPAWN_POINT{4, 3, 0};  // world; the player's root is placed here
const Vector3 RIDER_ON_TOP{0, 1.2f, 0};
const Vector3 RIDER_HANGING{0, -1.2f, 0};

// A rotation about the rider's x axis whose quaternion has x component `q` (the rider's lean).
Quaternion Lean(float q) {
    return Quaternion::AngleAxis(2.0f * std::asin(q) * 180.0f / 3.14159265f, Vector3::Right());
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    if (Vector3::ApproximatelyEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// What a player template is made of, per test.
struct PlayerSetup {
    bool movement = true;  // the movement script, answering the start event
    Vector3 riderAt = RIDER_ON_TOP;
    Quaternion riderRotation;
    bool riderKinematic = true;  // held in its pose (the lean stays what the test set)
    bool riderGravity = false;   // as authored; the start switches it on
    Quaternion barrelRotation;   // the barrel's own axes
    bool barrelGravity = false;
    float barrelMass = 7.0f;
    // The rider hangs on a hinge of the barrel; without gravity of its own the barrel is pulled
    // down slowly by the rider's weight, which loads the joint.
    bool hinge = false;
    float breakForce = engine::HingeJoint::INFINITE_STRENGTH;
};

class BarrelTest : public vexmoor::testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
    }

    void TearDown() override {
        if (expectCallbacksToSucceed) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        }
        LevelTest::TearDown();
    }

    GameEvent& Event(const std::string& name) { return Asset<GameEvent>("Events/" + name); }
    vexmoor::FloatVariable& Variable(const std::string& name) {
        return Asset<vexmoor::FloatVariable>("Variables/" + name);
    }

    // The level: its spawn point, and a floor 2.5 m below the barrel's spawn height.
    GameObject& MakeLevelTemplate() {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<vexmoor::SpawnLocation>()._SpawnLocation = &SpawnVariable();
        GameObject& floor = MakeTemplateChild(level, "Floor");
        floor.GetTransform().SetPosition(SPAWN_POINT + Vector3{0, -3.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 10});
        return level;
    }

    GameObject& MakePlayerTemplate(const PlayerSetup& setup) {
        GameObject& player = MakeTemplate("Player");

        GameObject& rider = MakeTemplateChild(player, std::string(vexmoor::Helpers::ANIMATED_MODEL));
        rider.SetTag(std::string(vexmoor::Helpers::SKELETON_TAG));
        rider.GetTransform().SetLocalPosition(setup.riderAt);
        rider.GetTransform().SetLocalRotation(setup.riderRotation);
        rider.AddComponent<engine::BoxCollider>().SetSize({0.4f, 1.0f, 0.4f});
        auto& riderBody = rider.AddComponent<Rigidbody>();
        riderBody.SetIsKinematic(setup.riderKinematic);
        riderBody.SetUseGravity(setup.riderGravity);

        GameObject& barrel = MakeTemplateChild(player, "Barrel");
        barrel.SetTag(std::string(vexmoor::Helpers::BARREL_TAG));
        barrel.GetTransform().SetLocalRotation(setup.barrelRotation);
        auto& hull = barrel.AddComponent<engine::SphereCollider>();
        hull.SetRadius(0.5f);
        hull.SetCenter({0, 0.1f, 0});  // off-centre: the barrel must still turn about its own origin
        auto& barrelBody = barrel.AddComponent<Rigidbody>();
        barrelBody.SetMass(setup.barrelMass);
        barrelBody.SetUseGravity(setup.barrelGravity);
        barrelBody.SetAngularDrag(0.0f);  // so that a step's spin change is the torque's alone
        if (setup.hinge) {
            auto& hinge = barrel.AddComponent<engine::HingeJoint>();
            hinge.SetConnectedBody(&riderBody);
            hinge.SetAxis(Vector3::Forward());
            hinge.SetBreakForce(setup.breakForce);
        }
        auto& hitSource = barrel.AddComponent<engine::AudioSource>();
        auto& script = barrel.AddComponent<BarrelScript>();
        script.BarrelHitAS = &hitSource;
        script.BarrelHitClip = &Clip("BarrelHit", 2.0f);
        Listen(Event("GameLost"), script, "GameLost", &player);

        if (setup.movement) {
            auto& movement = player.AddComponent<PlayerMovementScript>();
            movement.Skeleton = &rider;
            movement.barrelObject = &barrel;
            movement.BarrelMaxSpeed = BARREL_MAX_SPEED;
            movement.BarrelAcceleration = BARREL_ACCELERATION;
            movement.BarrelSpeed = &Variable("BarrelSpeed");
            movement.BarrelAngularSpeed = &Variable("BarrelAngularSpeed");
            Listen(Event("GameStart"), movement, "GameRunning", &player);
        }
        return player;
    }

    // The manager spawns the level and, on the first frame, the player.
    MyGameManager& SpawnPlayer(const PlayerSetup& setup) {
        GameObject& level = MakeLevelTemplate();
        GameObject& player = MakePlayerTemplate(setup);
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        Listen(Event("GameStart"), manager, "SetGameRunning");
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr) << "no player spawned";
        return manager;
    }

    void StartRun() { Event("GameStart").Raise(); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine_->RunFrameWithDelta(STEP_FRAME);
    }

    static GameObject& Part(const MyGameManager& manager, const std::string& name) {
        return manager.currentPlayer->GetTransform().Find(name)->Owner();
    }
    static Rigidbody& BarrelBody(const MyGameManager& manager) {
        return *Part(manager, "Barrel").GetComponent<Rigidbody>();
    }
    static Rigidbody& RiderBody(const MyGameManager& manager) {
        return *Part(manager, std::string(vexmoor::Helpers::ANIMATED_MODEL)).GetComponent<Rigidbody>();
    }
    static BarrelScript& Barrel(const MyGameManager& manager) {
        return *Part(manager, "Barrel").GetComponent<BarrelScript>();
    }
    static PlayerMovementScript& Movement(const MyGameManager& manager) {
        return *manager.currentPlayer->GetComponent<PlayerMovementScript>();
    }

    engine::LogCapture log;
    bool expectCallbacksToSucceed = true;
};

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

TEST_F(BarrelTest, DisabledMovementScriptIgnoresTheStart) {
    MyGameManager& manager = SpawnPlayer({});
    Movement(manager).SetEnabled(false);
    StartRun();
    ASSERT_EQ(manager.getGameStatus(), GameStatus::GameRunning);
    EXPECT_FALSE(RiderBody(manager).UseGravity());
    EXPECT_LE(BarrelBody(manager).MaxAngularVelocity(), NO_SPIN);
}

// --- the lean turns the barrel

struct LeanCase {
    const char* name;
    float riderX;  // rider's x relative to the barrel
    float q;       // x of the rider's rotation quaternion
    float expectedAngle;
};

class BarrelLeanTest : public BarrelTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(BarrelLeanTest, LeanGivesAnAngularAccelerationAboutTheBarrelsOwnAxis) {
    const LeanCase& c = GetParam();
    // The barrel is turned about y so that its own z axis is not the world's: the torque has to
    // follow the barrel. Its mass is not 1, and its inertia not unit: the acceleration must not
    // depend on either.
    const Quaternion turned = Quaternion::AngleAxis(30.0f, Vector3::Up());
    MyGameManager& manager = SpawnPlayer({.riderAt = Vector3{c.riderX, 1.2f, 0},
                                          .riderRotation = Lean(c.q),
                                          .barrelRotation = turned,
                                          .barrelMass = 7.0f});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    const Vector3 before = barrel.AngularVelocity();
    Step();
    const Vector3 acceleration = (barrel.AngularVelocity() - before) / STEP;
    const float expected = c.expectedAngle * BARREL_ACCELERATION;  // +-2 rad/s^2
    EXPECT_TRUE(Near(acceleration, turned * Vector3{0, 0, expected}, 1e-3f));
    EXPECT_FLOAT_EQ(Movement(manager).rotationAngle, c.expectedAngle);
}

INSTANTIATE_TEST_SUITE_P(Lean, BarrelLeanTest,
                         ::testing::Values(LeanCase{"Ahead", 0.3f, 0.1f, 0.1f},
                                           LeanCase{"LevelWithTheBarrel", 0.0f, 0.1f, 0.1f},
                                           LeanCase{"AheadLeaningTheOtherWay", 0.3f, -0.1f, 0.1f},
                                           LeanCase{"Behind", -0.3f, 0.1f, -0.1f},
                                           LeanCase{"BehindLeaningTheOtherWay", -0.3f, -0.1f, -0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarrelTest, BarrelSpeedsArePublishedEveryFrame) {
    MyGameManager& manager = SpawnPlayer({.riderRotation = Lean(0.1f)});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    // Rolling backwards, so that the rider stays ahead of the barrel and keeps pushing it on.
    barrel.SetVelocity({-3, 0, 0});
    barrel.SetAngularVelocity({0, 0, 1.5f});
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(Variable("BarrelSpeed").Value, barrel.Velocity().x);
        EXPECT_FLOAT_EQ(Variable("BarrelAngularSpeed").Value, barrel.AngularVelocity().z);
    }
    EXPECT_NEAR(Variable("BarrelSpeed").Value, -3.0f, 1e-4f);
    EXPECT_NEAR(Variable("BarrelAngularSpeed").Value, 1.5f + 5 * STEP * 2.0f, 1e-3f) << "the lean keeps pushing";
}

// --- at the finish

TEST_F(BarrelTest, AfterTheFinishTheBarrelStopsAndTheRiderTurnsBackUpright) {
    // Ahead of the barrel and clear of it: the rider falls once the run starts, and must not land
    // on anything while its turn is measured. It leans and also faces a little sideways, so that
    // its own x axis is not the world's.
    MyGameManager& manager = SpawnPlayer(
        {.riderAt = Vector3{2.5f, 1.2f, 0}, .riderRotation = Quaternion::Euler(23, 30, 0), .riderKinematic = false});
    StartRun();
    Rigidbody& barrel = BarrelBody(manager);
    Rigidbody& rider = RiderBody(manager);
    barrel.SetVelocity({3, 0, 0});
    barrel.SetAngularVelocity({0, 0, 5});
    rider.SetAngularVelocity({1, 0, 0});  // a tumble the finish must not let through
    Step();

    manager.SetGameStatus(GameStatus::LevelFinished, false);
    ASSERT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    Step();  // the first finished frame sets the bodies up; its turn applies at the next step
    EXPECT_EQ(Variable("BarrelAngularSpeed").Value, 0.0f);
    EXPECT_EQ(rider.Constraints(), engine::FREEZE_POSITION_Z);
    EXPECT_FLOAT_EQ(rider.AngularDrag(), 1000.0f);
    EXPECT_EQ(barrel.Constraints(), engine::FREEZE_ROTATION);

    float lean = rider.Rotation().x;
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        const Quaternion before = rider.Rotation();
        Step();
        // A turn about the rider's own x axis of -500 * q * (frame duration) degrees.
        const Quaternion expected = before * Quaternion::AngleAxis(-500.0f * before.x * STEP, Vector3::Right());
        EXPECT_LT(Quaternion::Angle(rider.Rotation(), expected), 0.01f);
        EXPECT_LT(rider.Rotation().x, lean) << "turning back towards upright";
        lean = rider.Rotation().x;
        EXPECT_LE(barrel.AngularVelocity().Magnitude(), NO_SPIN);
        EXPECT_EQ(Variable("BarrelAngularSpeed").Value, 0.0f);
        EXPECT_NEAR(Variable("BarrelSpeed").Value, 3.0f, 1e-3f) << "the barrel still reports its speed";
    }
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
