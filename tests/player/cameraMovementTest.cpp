// The level camera: the intro that looks and then flies in, the zoom steps, following the rider,
// and the death view that turns to the ragdoll.
#include "player/cameraMovement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/CameraTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using vexmoor::cameraMovement;
using vexmoor::GameStatus;
using vexmoor::Helpers;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::camera::CameraTest;

constexpr double STEP = vexmoor::testsupport::PHYSICS_STEP_FRAME;  // seconds: one frame, one physics step

// Whether the object's forward points at `point` (within `degrees`).
::testing::AssertionResult LooksAt(const GameObject& object, const Vector3& point, float degrees = 0.01f) {
    const Vector3 toPoint = point - object.GetTransform().Position();
    const float angle = Vector3::Angle(object.GetTransform().Forward(), toPoint);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "aims " << angle << " degrees away";
}

// --- intro

TEST_F(CameraTest, IntroLooksThenFliesSevenUnitsInAboutASecondAndReportsArrivalOneStepLater) {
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
    EXPECT_NEAR(*waited * STEP, 0.8, 2.5 * STEP);

    int moves = 1;  // the move that took it off its start place
    Vector3 previous = CameraPosition();
    EXPECT_NEAR(Vector3::Distance(Start(), previous), 0.14f, 1e-4f) << "7 units per second, one 20 ms step";
    while (!Near(CameraPosition(), target) && moves < 200) {
        Step(1);
        ++moves;
        EXPECT_LE(Vector3::Distance(previous, CameraPosition()), 0.14f + 1e-4f);
        previous = CameraPosition();
        ASSERT_EQ(manager->getGameStatus(), GameStatus::GameSpawning) << "arrival reported on move " << moves;
        EXPECT_TRUE(LooksAt(cam->Owner(), Rider()));
    }
    EXPECT_EQ(moves, 50) << "7 units at 0.14 per step: one second of flight";
    EXPECT_EQ(HeardCount("CameraAnimated"), 0);

    Step(1);
    EXPECT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated) << "reported on the step after landing";
    EXPECT_EQ(HeardCount("CameraAnimated"), 1);
    EXPECT_TRUE(Near(CameraPosition(), target)) << "the camera stays at its place while waiting for the start";
}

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
    if (c.stored) engine::Prefs::SetFloat(Helpers::Camera_Zoom_Mode, *c.stored);
    StartRun();
    EXPECT_EQ(cam->normalOffset.z, c.offsetZ);
    EXPECT_FLOAT_EQ(cameraMovement::GetZoomLevelMultiplier(), c.speed);

    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    for (int move = 0; move < 5; ++move) {
        const Vector3 before = CameraPosition();
        Step(1);
        EXPECT_NEAR(Vector3::Distance(before, CameraPosition()), c.speed * STEP, 1e-4f) << "move " << move;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, CameraZoomTest,
                         ::testing::Values(ZoomCase{"NothingStored", std::nullopt, -10.0f, 7.0f},
                                           ZoomCase{"Default", -10.0f, -10.0f, 7.0f},
                                           ZoomCase{"Far", -13.0f, -13.0f, 9.1f},
                                           ZoomCase{"Close", -7.5f, -7.5f, 5.25f},
                                           // No distance at all would never fly in: the default.
                                           ZoomCase{"ZeroFallsBack", 0.0f, -10.0f, 7.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, ZoomButtonMovesTheFollowPlaceAtOnce) {
    StartRun();
    FlyInAndStart();
    Step(3);
    ASSERT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));

    engine::Prefs::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Far);
    Event("ZoomChanged").Raise();
    EXPECT_EQ(cam->normalOffset.z, -13.0f);
    Step(1);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -13}));
}

TEST_F(CameraTest, SkippedIntroFliesTwoUnitsPerStepUntilTheNextSpawn) {
    StartRun();
    Event("SkipIntro").Raise();  // while the camera still only looks
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    EXPECT_NEAR(Vector3::Distance(Start(), CameraPosition()), 2.0f, 1e-4f) << "100 units per second";
    Step(3);  // 2 + 2 + 2 + the last unit
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));
    Step(1);
    EXPECT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated);

    // A restart flies at the normal speed again.
    manager->SetGameStatus(GameStatus::GameSpawning, false);
    Step(1);
    ASSERT_TRUE(Near(CameraPosition(), Start())) << "the new spawn starts a new intro";
    EXPECT_FALSE(cam->_IsSkipIntro);
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    EXPECT_NEAR(Vector3::Distance(Start(), CameraPosition()), 0.14f, 1e-4f);
}

TEST_F(CameraTest, IntroChasesARiderThatMoves) {
    StartRun();
    ASSERT_TRUE(FramesUntilFlightStarts().has_value());
    GameObject& rider = *manager->GetAnimatedModel();
    rider.GetTransform().SetPosition(rider.GetTransform().Position() + Vector3{1, 0, 0});
    for (int frame = 0; frame < 100 && manager->getGameStatus() != GameStatus::CameraAnimated; ++frame) Step(1);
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
    Step(50 * 40);  // the aim turns by 0.6 % a step: 40 s brings it within a hair

    EXPECT_NEAR(cam->LerpSpeedVector.z, -c.pullBack, 1e-4f);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10 - c.pullBack}));
    EXPECT_TRUE(LooksAt(cam->Owner(), Rider() + Vector3{c.lead, 0, 0}));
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
    Step(1);
    EXPECT_TRUE(Near(CameraPosition(), Rider() + Vector3{4, -1, -10}));

    cam->PauseCam = true;
    const Vector3 held = CameraPosition();
    const engine::Quaternion aim = cam->GetTransform().Rotation();
    rider.GetTransform().SetPosition(rider.GetTransform().Position() + Vector3{5, 0, 0});
    BarrelSpeed().SetValue(12.0f);
    Step(10);
    EXPECT_TRUE(Near(CameraPosition(), held));
    EXPECT_EQ(cam->GetTransform().Rotation(), aim);
    EXPECT_EQ(cam->LerpSpeedVector.z, 0.0f);

    cam->PauseCam = false;
    Step(1);
    EXPECT_NEAR(CameraPosition().x, Rider().x + 4, 1e-4f);
    EXPECT_LT(cam->LerpSpeedVector.z, 0.0f) << "pulling back again";
}

// --- death view

TEST_F(CameraTest, DeathViewWaitsForTheRagdollThenTurnsToItsRootAndNarrows) {
    StartRun();
    FlyInAndStart();
    Step(10);
    const Vector3 place = CameraPosition();
    const engine::Quaternion aim = cam->GetTransform().Rotation();

    manager->SetGameStatus(GameStatus::GameLost, false);
    Step(5);
    EXPECT_TRUE(Near(CameraPosition(), place));
    EXPECT_EQ(cam->GetTransform().Rotation(), aim) << "nothing to look at before the ragdoll is on";
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView);
    EXPECT_FALSE(cam->DeadPlayer.IsSet());

    GameObject& ragdoll = manager->currentPlayer->GetTransform().Find("Ragdoll")->Owner();
    Transform& hips = *ragdoll.GetTransform().Find("Hips");
    ragdoll.SetActive(true);
    Step(1);
    EXPECT_EQ(cam->DeadPlayer.Get(), &ragdoll);
    EXPECT_NEAR(camera->fieldOfView, 50.0f + (20.0f - 50.0f) * 0.02f, 1e-4f) << "a step of 2 % towards 20";
    EXPECT_NE(cam->GetTransform().Rotation(), aim);

    // The bones fall away from where the player and the ragdoll object stand; the view follows them.
    const Vector3 fallen = manager->currentPlayer->GetTransform().Position() + Vector3{6, -4, 0};
    hips.SetPosition(fallen);
    Step(50 * 8);
    EXPECT_TRUE(Near(CameraPosition(), place)) << "the camera only turns";
    EXPECT_TRUE(LooksAt(cam->Owner(), fallen)) << "at the ragdoll's root bone";
    EXPECT_FALSE(LooksAt(cam->Owner(), manager->currentPlayer->GetTransform().Position(), 1.0f))
        << "not at the player, which never moves";
    EXPECT_FALSE(LooksAt(cam->Owner(), ragdoll.GetTransform().Position(), 1.0f)) << "nor at the ragdoll object";
    EXPECT_NEAR(camera->fieldOfView, Helpers::deathFieldOfView, 0.01f);
}

// Each spawn restores the field of view and starts a new intro; the ragdoll of the next death is
// looked up afresh, the old one being gone.
TEST_F(CameraTest, RespawnRestoresTheViewAndTheNextDeathFindsTheNewRagdoll) {
    StartRun();
    FlyInAndStart();
    manager->SetGameStatus(GameStatus::GameLost, false);
    manager->currentPlayer->GetTransform().Find("Ragdoll")->Owner().SetActive(true);
    Step(100);
    ASSERT_LT(camera->fieldOfView, 40.0f);

    manager->SetGameStatus(GameStatus::GameSpawning, false);
    Step(1);
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView);
    EXPECT_TRUE(Near(CameraPosition(), Start()));
    EXPECT_EQ(cam->LerpSpeedVector.z, 0.0f);
    Step(10);
    EXPECT_EQ(camera->fieldOfView, Helpers::defaultFieldOfView) << "the death view ended with the lost run";
    EXPECT_FALSE(cam->DeadPlayer.IsSet()) << "the old ragdoll went with its player";

    FlyInAndStart();
    GameObject& player = *manager->currentPlayer;
    player.GetTransform().SetPosition(player.GetTransform().Position() + Vector3{0, 3, 0});
    Step(1);
    const Vector3 place = CameraPosition();
    manager->SetGameStatus(GameStatus::GameLost, false);
    player.GetTransform().Find("Ragdoll")->Owner().SetActive(true);
    Step(50 * 8);
    EXPECT_TRUE(Near(CameraPosition(), place));
    EXPECT_TRUE(LooksAt(cam->Owner(), player.GetTransform().Find("Ragdoll/Hips")->Position()));
}

}  // namespace
