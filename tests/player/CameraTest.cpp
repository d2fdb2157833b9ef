// The level camera and its two companions. The follow camera runs against the real run manager:
// a level template with a spawn point and a stand-in player (a rider named "AnimatedModel" and an
// inactive ragdoll) are spawned by it, and the camera answers the scene's events through
// listeners, as in a level scene. Frames here are 20 ms long, as long as a physics step, so that
// every frame runs exactly one step and the flight can be counted in steps.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/AnimatedModelScript.h"
#include "player/OrthographicCamera.h"
#include "player/SpawnLocation.h"
#include "player/cameraMovement.h"
#include "player/rotateOnFinishLevel.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::cameraMovement;
using vexmoor::GameEvent;
using vexmoor::GameStatus;
using vexmoor::Helpers;
using vexmoor::MyGameManager;

constexpr double STEP = 0.02;  // seconds: one frame, one physics step

// With RIDER_LOCAL the rider stands at (10, 3, 4.2), so its follow place at zoom -10 is (14, 2,
// -5.8). The intro starts at (14, 2, 1.2), which leaves a flight of 7 units along z alone.
const Vector3 SPAWN_POINT{10, 2, 0};
// The rider stands off the player's root, so that the camera's start (spawn + (4, 0, 1.2)) is
// exactly 7 units in front of its place at the default zoom: rider + (4, -1, -10).
const Vector3 RIDER_LOCAL{0, 1, 4.2f};
// The z of 0 is a placeholder that the camera has to replace with the zoom depth; the zoom tests
// check it right after StartRun.
const Vector3 OFFSET_XY{4, -1, 0};
const Vector3 RAGDOLL_LOCAL{3, 0, 0};  // the ragdoll's own position is not its root's

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    // The tolerance must stay far below the shortest flight step in these tests, 5.25 * 0.02 =
    // 0.105 units, because FramesUntilFlightStarts uses a failed comparison as its sign of
    // movement.
    if (Vector3::ApproximatelyEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Whether the object's forward points at `point` (within `degrees`).
::testing::AssertionResult LooksAt(const GameObject& object, const Vector3& point, float degrees = 0.01f) {
    // Only the direction counts, not the distance or the roll about the view axis, so a camera
    // tilted around its own forward would still pass.
    const Vector3 toPoint = point - object.GetTransform().Position();
    const float angle = Vector3::Angle(object.GetTransform().Forward(), toPoint);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "aims " << angle << " degrees away";
}

class CameraTest : public vexmoor::testsupport::LevelTest {
protected:
    // The log is checked before the base class takes the level down, so only errors logged up to
    // that point count. The screen size is static state that outlives a fixture, so it is put back
    // for the tests that follow.
    void TearDown() override {
        // Every callback ran through: a missing reference would have been caught and reported.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        engine::Screen::ResetToDefault();
        LevelTest::TearDown();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->RunFrameWithDelta(STEP);
    }

    // Raising an event from a test reaches the listeners made in MakeCamera and MakeTurner because
    // both sides look up the same asset by name. The name must therefore match exactly.
    GameEvent& Event(const std::string& name) { return Asset<GameEvent>("Events/" + name); }
    // Camera and finish gate hold a pointer to this one variable, so a SetValue in a test changes
    // the speed they read without touching either component.
    vexmoor::FloatVariable& BarrelSpeed() { return Asset<vexmoor::FloatVariable>("Variables/BarrelSpeed"); }

    GameObject& MakeLevelTemplate() {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<vexmoor::SpawnLocation>()._SpawnLocation = &SpawnVariable();
        return level;
    }

    GameObject& MakePlayerTemplate() {
        GameObject& player = MakeTemplate("Player");
        GameObject& rider = MakeTemplateChild(player, std::string(Helpers::ANIMATED_MODEL));
        rider.GetTransform().SetLocalPosition(RIDER_LOCAL);
        // The rider's body floats (no gravity) so that the tests place it where they like.
        rider.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        rider.AddComponent<engine::Animator>();
        rider.AddComponent<vexmoor::AnimatedModelScript>();
        GameObject& ragdoll = MakeTemplateChild(player, "Ragdoll");
        ragdoll.SetTag(std::string(Helpers::RAGDOLL_TAG));
        ragdoll.GetTransform().SetLocalPosition(RAGDOLL_LOCAL);
        ragdoll.SetActive(false);  // switched on by the death
        return player;
    }

    // The level camera, wired to the scene's events like the level scene's.
    cameraMovement& MakeCamera() {
        GameObject& object = GameObject::Create("LevelCamera");
        // The object stays inactive until the offset and the speed reference are filled in, so
        // that the components are switched on with their wiring complete.
        object.SetActive(false);
        camera = &object.AddComponent<engine::Camera>();
        // If this were already the default, the check after the first spawn could not tell a
        // camera that sets its field of view from one that leaves it alone.
        camera->fieldOfView = 33.0f;  // anything but the camera's own value
        cameraMovement& movement = object.AddComponent<cameraMovement>();
        movement.normalOffset = OFFSET_XY;
        movement.BarrelSpeed.UseConstant = false;
        movement.BarrelSpeed.Variable = &BarrelSpeed();
        object.SetActive(true);
        // Handlers are bound by name as text, so renaming one of these methods in cameraMovement
        // means changing the string here too; the compiler will not point it out.
        Listen(Event("GameSpawning"), movement, "OnGameSpawned");
        Listen(Event("GameLost"), movement, "OnGameLost");
        Listen(Event("ZoomChanged"), movement, "ChangeZoomLevel");
        Listen(Event("SkipIntro"), movement, "OnSkipIntroEventRaise");
        return movement;
    }

    // The manager and the camera are made; the first frame spawns level and player.
    void StartRun() {
        GameObject& level = MakeLevelTemplate();
        GameObject& player = MakePlayerTemplate();
        manager = &MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        // The camera has to be listening before the frame below runs, since that frame spawns the
        // player and the intro begins with the GameSpawning event.
        cam = &MakeCamera();
        Frames(1);
        // A gtest ASSERT leaves the enclosing function with a plain return, which is why this
        // helper and FlyInAndStart return void.
        ASSERT_NE(manager->GetAnimatedModel(), nullptr) << "no rider spawned";
    }

    [[nodiscard]] Vector3 CameraPosition() const { return cam->GetTransform().Position(); }
    // The position is read anew at each call, so expectations written as Rider() + offset follow a
    // rider that a test has moved. It needs a spawned rider, hence StartRun first.
    [[nodiscard]] Vector3 Rider() const { return manager->GetAnimatedModel()->GetTransform().Position(); }
    [[nodiscard]] Vector3 Start() const { return SPAWN_POINT + Vector3{4, 0, 1.2f}; }

    // Runs frames until the camera leaves its start place; the number of frames run, or none.
    std::optional<int> FramesUntilFlightStarts(int limit = 100) {
        // The count includes the frame that made the first move. On return the camera is already
        // one step into its flight, and callers measure that step from Start().
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (!Near(CameraPosition(), Start())) return frame;
        }
        return std::nullopt;
    }

    // Runs the flight to its end and on into GameRunning.
    void FlyInAndStart() {
        // The default intro takes about 40 frames of looking, 50 of flight and one to report, so
        // 200 frames leave ample room while still ending the loop if the arrival never comes.
        for (int frame = 0; frame < 200 && manager->getGameStatus() != GameStatus::CameraAnimated; ++frame) Frames(1);
        ASSERT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated);
        manager->SetGameRunning();
    }

    engine::LogCapture log;
    // These pointers stay null until StartRun has run. The orthographic and finish turn tests
    // never call it and so must not use the helpers that read the manager or the camera.
    MyGameManager* manager = nullptr;
    cameraMovement* cam = nullptr;
    engine::Camera* camera = nullptr;
};

// --- intro

TEST_F(CameraTest, IntroLooksThenFliesSevenUnitsInAboutASecondAndReportsArrivalOneStepLater) {
    // Recording starts before the run so that the event counts below cover it from its first
    // frame.
    RecordEvents();
    StartRun();
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView);
    EXPECT_EQ(cam->_CamAngleStatus, vexmoor::CameraAngle::Center);
    EXPECT_TRUE(Near(CameraPosition(), Start()));
    EXPECT_TRUE(LooksAt(cam->Owner(), Rider()));
    const Vector3 target = Rider() + Vector3{4, -1, -10};
    ASSERT_NEAR(Vector3::Distance(Start(), target), 7.0f, 1e-4f);

    // For the first 0.8 s of the run the camera only looks.
    const std::optional<int> waited = FramesUntilFlightStarts();
    ASSERT_TRUE(waited.has_value());
    // 0.8 s is 40 frames, and the margin of 2.5 steps accepts 38 to 42. It leaves room for the
    // spawning frame and for the first move being part of the count.
    EXPECT_NEAR(*waited * STEP, 0.8, 2.5 * STEP);

    int moves = 1;  // the move that took it off its start place
    Vector3 previous = CameraPosition();
    EXPECT_NEAR(Vector3::Distance(Start(), previous), 0.14f, 1e-4f) << "7 units per second, one 20 ms step";
    // The loop makes the remaining 49 moves. The bound of 200 only keeps a camera that never lands
    // from hanging the test.
    while (!Near(CameraPosition(), target) && moves < 200) {
        Frames(1);
        ++moves;
        EXPECT_LE(Vector3::Distance(previous, CameraPosition()), 0.14f + 1e-4f);
        previous = CameraPosition();
        // This also runs after the move that lands the camera, so an arrival reported in the same
        // step as the landing fails here.
        ASSERT_EQ(manager->getGameStatus(), GameStatus::GameSpawning) << "arrival reported on move " << moves;
        EXPECT_TRUE(LooksAt(cam->Owner(), Rider()));
    }
    EXPECT_EQ(moves, 50) << "7 units at 0.14 per step: one second of flight";
    EXPECT_EQ(HeardCount("CameraAnimated"), 0);

    Frames(1);
    EXPECT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated) << "reported on the step after landing";
    EXPECT_EQ(HeardCount("CameraAnimated"), 1);
    EXPECT_TRUE(Near(CameraPosition(), target)) << "the camera stays at its place while waiting for the start";
}

// Speed grows with the distance: 7 * 13 / 10 = 9.1 and 7 * 7.5 / 10 = 5.25. The flight thus takes
// around a second at each zoom. An empty `stored` must give the same numbers as a stored -10.
struct ZoomCase {
    std::string name;
    std::optional<float> stored;  // none: nothing stored yet
    float offsetZ;
    float speed;  // units per second
    friend void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }
};

class CameraZoomTest : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoomTest, StoredZoomStepSetsTheOffsetAndTheFlightSpeed) {
    const ZoomCase& c = GetParam();
    // The zoom is stored ahead of the run because the offset is already compared when StartRun
    // returns.
    if (c.stored) engine::Prefs::SetFloat(Helpers::Camera_Zoom_Mode, *c.stored);
    StartRun();
    EXPECT_EQ(cam->normalOffset.z, c.offsetZ);
    EXPECT_FLOAT_EQ(cameraMovement::GetZoomLevelMultiplier(), c.speed);

    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    // Five moves stay clear of the shortened last step. Even the nearest zoom has 4.5 units to
    // fly, from z 1.2 to -3.3, which takes 42 full steps of 0.105 and a shorter one.
    for (int move = 0; move < 5; ++move) {
        const Vector3 before = CameraPosition();
        Frames(1);
        EXPECT_NEAR(Vector3::Distance(before, CameraPosition()), c.speed * STEP, 1e-4f) << "move " << move;
    }
}

// The lambda turns each case name into the suffix of its test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Steps, CameraZoomTest,
                         ::testing::Values(ZoomCase{"NothingStored", std::nullopt, -10.0f, 7.0f},
                                           ZoomCase{"Default", -10.0f, -10.0f, 7.0f},
                                           ZoomCase{"Far", -13.0f, -13.0f, 9.1f},
                                           ZoomCase{"Close", -7.5f, -7.5f, 5.25f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, ZoomButtonMovesTheFollowPlaceAtOnce) {
    StartRun();
    FlyInAndStart();
    Frames(3);
    ASSERT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));

    // The event carries no value, so the new zoom has to be stored before it is raised. The offset
    // changes during Raise itself, while the camera moves on the next frame, covering the whole 3
    // units at once.
    engine::Prefs::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Far);
    Event("ZoomChanged").Raise();
    EXPECT_EQ(cam->normalOffset.z, -13.0f);
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -13}));
}

TEST_F(CameraTest, SkippedIntroFliesTwoUnitsPerStepUntilTheNextSpawn) {
    StartRun();
    Event("SkipIntro").Raise();  // while the camera still only looks
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    EXPECT_NEAR(Vector3::Distance(Start(), CameraPosition()), 2.0f, 1e-4f) << "100 units per second";
    // The first 2 units were flown inside FramesUntilFlightStarts, so these three frames cover 2,
    // 2 and 1 of the 7.
    Frames(3);  // 2 + 2 + 2 + the last unit
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));
    Frames(1);
    EXPECT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated);

    // A restart flies at the normal speed again.
    manager->SetGameStatus(GameStatus::GameSpawning, false);
    Frames(1);
    ASSERT_TRUE(Near(CameraPosition(), Start())) << "the new spawn starts a new intro";
    // The skip holds for one intro only: the new spawn clears the flag, and the next first step is
    // 0.14 units again instead of 2.
    EXPECT_FALSE(cam->_IsSkipIntro);
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    EXPECT_NEAR(Vector3::Distance(Start(), CameraPosition()), 0.14f, 1e-4f);
}

TEST_F(CameraTest, IntroChasesARiderThatMoves) {
    StartRun();
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    GameObject& rider = *manager->GetAnimatedModel();
    // The rider steps aside after the flight has begun, so a destination fixed at the start would
    // end 1 unit off in x. The path left is about 6.93 units, or 50 moves, well within the 100
    // frames below.
    rider.GetTransform().SetPosition(rider.GetTransform().Position() + Vector3{1, 0, 0});
    for (int frame = 0; frame < 100 && manager->getGameStatus() != GameStatus::CameraAnimated; ++frame) Frames(1);
    ASSERT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));
}

// --- following

struct FollowCase {
    std::string name;
    float barrelSpeed;
    float pullBack;  // camera z behind its place at rest
    float lead;      // aim ahead of the rider along x
    friend void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }
};

class CameraFollowTest : public CameraTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowTest, CameraSettlesBackWithSpeedAndAimsAheadOfTheRider) {
    const FollowCase& c = GetParam();
    StartRun();
    FlyInAndStart();
    BarrelSpeed().SetValue(c.barrelSpeed);
    // After 2000 steps 0.994^2000, about 0.000006, of the first aiming error is left, far below
    // the 0.01 degrees that LooksAt allows.
    Frames(50 * 40);  // the aim turns by 0.6 % a step: 40 s brings it within a hair

    EXPECT_NEAR(cam->LerpSpeedVector.z, -c.pullBack, 1e-4f);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10 - c.pullBack}));
    EXPECT_TRUE(LooksAt(cam->Owner(), Rider() + Vector3{c.lead, 0, 0}));
    // This shows that the check above is sharp enough: 0.1 units at this distance is roughly 0.4
    // to 0.5 degrees, many times the tolerance.
    EXPECT_FALSE(LooksAt(cam->Owner(), Rider() + Vector3{c.lead + 0.1f, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, CameraFollowTest,
                         ::testing::Values(FollowCase{"AtRest", 0.0f, 0.0f, 0.5f},
                                           FollowCase{"Forward12", 12.0f, 2.0f, 2.5f},
                                           FollowCase{"Backward12", -12.0f, 2.0f, -1.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, FollowStepsTrackTheRiderAndPauseCamHoldsTheCamera) {
    StartRun();
    FlyInAndStart();
    GameObject& rider = *manager->GetAnimatedModel();
    rider.GetTransform().SetPosition(rider.GetTransform().Position() + Vector3{5, 0.5f, 0});
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));

    cam->PauseCam = true;
    const Vector3 held = CameraPosition();
    const engine::Quaternion aim = cam->GetTransform().Rotation();
    rider.GetTransform().SetPosition(rider.GetTransform().Position() + Vector3{5, 0, 0});
    // The speed changes while the camera is held, so a pull-back that went on building up in
    // secret would show in LerpSpeedVector.
    BarrelSpeed().SetValue(12.0f);
    Frames(10);
    EXPECT_TRUE(Near(CameraPosition(), held));
    EXPECT_EQ(cam->GetTransform().Rotation(), aim);
    EXPECT_EQ(cam->LerpSpeedVector.z, 0.0f);

    cam->PauseCam = false;
    Frames(1);
    // Only x is compared, because z is now easing towards the pull-back for speed 12 and has no
    // settled value after one frame.
    EXPECT_NEAR(CameraPosition().x, Rider().x + 4, 1e-4f);
    EXPECT_LT(cam->LerpSpeedVector.z, 0.0f) << "pulling back again";
}

// --- death view

TEST_F(CameraTest, DeathViewWaitsForTheRagdollThenTurnsToItsRootAndNarrows) {
    StartRun();
    FlyInAndStart();
    Frames(10);
    const Vector3 place = CameraPosition();
    const engine::Quaternion aim = cam->GetTransform().Rotation();

    manager->SetGameStatus(GameStatus::GameLost, false);
    // The run is lost but the ragdoll is still inactive, so for these frames the camera must keep
    // its place, aim and field of view.
    Frames(5);
    EXPECT_TRUE(Near(CameraPosition(), place));
    EXPECT_EQ(cam->GetTransform().Rotation(), aim) << "nothing to look at before the ragdoll is on";
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView);
    EXPECT_FALSE(cam->DeadPlayer.IsSet());

    GameObject& ragdoll = manager->currentPlayer->GetTransform().Find("Ragdoll")->Owner();
    const Vector3 root = manager->currentPlayer->GetTransform().Position();
    ragdoll.SetActive(true);
    Frames(1);
    EXPECT_EQ(cam->DeadPlayer.Get(), &ragdoll);
    // The first step takes the field of view from 50 to 49.4.
    EXPECT_NEAR(camera->fieldOfView, 50.0f + (20.0f - 50.0f) * 0.02f, 1e-4f) << "a step of 2 % towards 20";
    EXPECT_NE(cam->GetTransform().Rotation(), aim);

    // With the step above, 401 steps leave 30 * 0.98^401, about 0.009 degrees, of the way to 20,
    // just inside the 0.01 checked below.
    Frames(50 * 8);
    EXPECT_TRUE(Near(CameraPosition(), place)) << "the camera only turns";
    EXPECT_TRUE(LooksAt(cam->Owner(), root)) << "at the ragdoll's root";
    // Seen from the camera at (14, 2, -5.8), the root at (10, 2, 0) and the ragdoll at (13, 2, 0)
    // lie about 25 degrees apart, so the two targets cannot be confused.
    EXPECT_FALSE(LooksAt(cam->Owner(), ragdoll.GetTransform().Position(), 1.0f));
    EXPECT_NEAR(camera->fieldOfView, Helpers::deathFieldOfView, 0.01f);
}

// Each spawn restores the field of view and starts a new intro; the ragdoll of the next death is
// looked up afresh, the old one being gone.
TEST_F(CameraTest, RespawnRestoresTheViewAndTheNextDeathFindsTheNewRagdoll) {
    StartRun();
    FlyInAndStart();
    manager->SetGameStatus(GameStatus::GameLost, false);
    manager->currentPlayer->GetTransform().Find("Ragdoll")->Owner().SetActive(true);
    Frames(100);
    // Makes sure the view really had narrowed, to about 24 after 100 steps, so that the restored
    // value below means something.
    ASSERT_LT(camera->fieldOfView, 40.0f);

    manager->SetGameStatus(GameStatus::GameSpawning, false);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView);
    EXPECT_TRUE(Near(CameraPosition(), Start()));
    EXPECT_EQ(cam->LerpSpeedVector.z, 0.0f);
    // One frame could show the default before a death view still running narrowed it again; ten
    // frames would reveal that.
    Frames(10);
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView) << "the death view ended with the lost run";
    EXPECT_FALSE(cam->DeadPlayer.IsSet()) << "the old ragdoll went with its player";

    FlyInAndStart();
    GameObject& player = *manager->currentPlayer;
    // Both players spawn at the same place, so the new one is raised by 3. A camera still aiming
    // at where the old ragdoll's root was would then miss.
    player.GetTransform().SetPosition(player.GetTransform().Position() + Vector3{0, 3, 0});
    Frames(1);
    const Vector3 place = CameraPosition();
    manager->SetGameStatus(GameStatus::GameLost, false);
    player.GetTransform().Find("Ragdoll")->Owner().SetActive(true);
    Frames(50 * 8);
    EXPECT_TRUE(Near(CameraPosition(), place));
    EXPECT_TRUE(LooksAt(cam->Owner(), player.GetTransform().Position()));
}

// --- orthographic width

TEST_F(CameraTest, OrthographicCameraFitsTheWidthOnceAndAgainWhenItChanges) {
    engine::Screen::SetSize(1480, 720);
    GameObject& object = GameObject::Create("InterfaceCamera");
    auto& view = object.AddComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 10.0f;  // authored for a 2960-pixel-wide screen
    auto& fit = object.AddComponent<vexmoor::OrthographicCamera>();
    EXPECT_TRUE(fit.isSet);

    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PLAYER: Default Width"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PLAYER: Default Width2960"));
    EXPECT_FLOAT_EQ(view.orthographicSize, 5.0f);
    EXPECT_EQ(fit.defaultAspect, 1480.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(view.orthographicSize, 5.0f) << "rescaled once";

    engine::Screen::SetSize(2220, 1080);  // the device turned
    Frames(1);
    EXPECT_FLOAT_EQ(view.orthographicSize, 7.5f);
    EXPECT_EQ(fit.defaultAspect, 2220.0f);
    EXPECT_TRUE(fit.isSet);
    Frames(5);
    EXPECT_FLOAT_EQ(view.orthographicSize, 7.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PLAYER: Default Width"), 1u) << "logged on the first frame only";
}

TEST_F(CameraTest, OrthographicCameraAtTheAuthoredWidthKeepsItsSize) {
    engine::Screen::SetSize(2960, 1440);
    GameObject& object = GameObject::Create("InterfaceCamera");
    auto& view = object.AddComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 10.0f;
    object.AddComponent<vexmoor::OrthographicCamera>();
    Frames(3);
    EXPECT_EQ(view.orthographicSize, 10.0f);
}

// --- finish turn

struct FinishTurnCase {
    std::string name;
    float barrelSpeed;
    float startYaw;  // degrees
    bool turns;
    friend void PrintTo(const FinishTurnCase& c, std::ostream* os) { *os << c.name; }
};

class FinishTurnTest : public CameraTest, public ::testing::WithParamInterface<FinishTurnCase> {
protected:
    vexmoor::rotateOnFinishLevel& MakeTurner(float startYaw) {
        GameObject& object = GameObject::Create("FinishGate");
        object.GetTransform().SetRotation(engine::Quaternion::Euler(0, startYaw, 0));
        auto& squeal = object.AddComponent<engine::AudioSource>();
        // At 5 s the clip outlasts the whole turn, which takes 46 frames or 0.92 s.
        squeal.clip = &Clip("Squeal", 5.0f);
        auto& turner = object.AddComponent<vexmoor::rotateOnFinishLevel>();
        turner.BarrelSpeed.UseConstant = false;
        turner.BarrelSpeed.Variable = &BarrelSpeed();
        turner.SquealingSound = &squeal;
        Listen(Event("LevelFinished"), turner, "RotateAtFinish");
        return turner;
    }
    static float Yaw(const vexmoor::rotateOnFinishLevel& turner) { return turner.GetTransform().EulerAngles().y; }
};

TEST_P(FinishTurnTest, TurnsTwoDegreesAFrameUpToPastNinetyWhileTheBarrelRollsOn) {
    const FinishTurnCase& c = GetParam();
    BarrelSpeed().SetValue(c.barrelSpeed);
    vexmoor::rotateOnFinishLevel& turner = MakeTurner(c.startYaw);
    Event("LevelFinished").Raise();
    EXPECT_TRUE(turner.SquealingSound->IsPlaying()) << "the squeal plays either way";

    // When the check fails at once, the sound has been started but is muted within the same Raise,
    // and the yaw is left as it was.
    if (!c.turns) {
        EXPECT_NEAR(Yaw(turner), c.startYaw, 1e-3f);
        EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
        EXPECT_EQ(turner.a, 1);
        Frames(3);
        EXPECT_NEAR(Yaw(turner), c.startYaw, 1e-3f);
        return;
    }
    // The first entry is taken before any frame runs: raising the event has already set the yaw to
    // 1. Rounding removes the small error of reading angles back from a quaternion.
    std::vector<int> yaws{static_cast<int>(std::lround(Yaw(turner)))};
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        yaws.push_back(static_cast<int>(std::lround(Yaw(turner))));
        // Volume 0 marks the end of the turn, so the loop stops before the volume check, which
        // holds only while the gate turns.
        if (turner.SquealingSound->volume == 0.0f) break;
        EXPECT_FLOAT_EQ(turner.SquealingSound->volume, c.barrelSpeed / 5.0f);
    }
    std::vector<int> expected;
    // The check comes before the step: 89 is still below 90 and becomes 91, and 91 then fails.
    // That makes 45 turning frames and one that stops.
    for (int yaw = 1; yaw <= 91; yaw += 2) expected.push_back(yaw);
    expected.push_back(91);  // the frame whose check fails leaves it there
    EXPECT_EQ(yaws, expected);
    EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
    EXPECT_EQ(turner.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, FinishTurnTest,
                         ::testing::Values(FinishTurnCase{"RollingOn", 2.5f, 0.0f, true},
                                           FinishTurnCase{"JustTooSlow", 0.1f, 0.0f, false},
                                           FinishTurnCase{"RollingBack", -3.0f, 0.0f, false},
                                           FinishTurnCase{"AlreadyAtNinety", 2.5f, 90.0f, false},
                                           FinishTurnCase{"PastNinety", 2.5f, 135.0f, false},
                                           FinishTurnCase{"TurnedLeft", 2.5f, 350.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FinishTurnTest, BarrelStoppingEndsTheTurnAndTheNextFinishStartsOver) {
    BarrelSpeed().SetValue(2.0f);
    vexmoor::rotateOnFinishLevel& turner = MakeTurner(0.0f);
    Event("LevelFinished").Raise();
    // Yaw 1 from the event plus four steps of 2 gives 9.
    Frames(4);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);
    BarrelSpeed().SetValue(0.0f);
    Frames(1);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);
    EXPECT_EQ(turner.SquealingSound->volume, 0.0f);
    EXPECT_EQ(turner.a, 1);
    Frames(3);
    EXPECT_NEAR(Yaw(turner), 9.0f, 1e-3f);

    // The next turn starts again from yaw 1.
    BarrelSpeed().SetValue(10.0f);
    // The gate stands at 9 when the second finish arrives, yet the turn sets it back to 1 instead
    // of going on from there.
    Event("LevelFinished").Raise();
    EXPECT_NEAR(Yaw(turner), 1.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(Yaw(turner), 3.0f, 1e-3f);
    // 10 / 5 would be 2, so the volume is held at its upper limit of 1.
    EXPECT_EQ(turner.SquealingSound->volume, 1.0f) << "full volume at 5 units per second and above";
}

}  // namespace
