#include "player/cameraMovement.h"

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "progress/PrefSave.h"

namespace vexmoor {

namespace {

// Two camera positions closer than this are the same place: the flight has arrived.
constexpr float ARRIVED_DISTANCE = 0.00001f;
constexpr float SKIP_INTRO_SPEED = 100.0f;  // world units per second
// The intro flight speed per unit of zoom distance: 7 units per second at the default -10.
constexpr float FLIGHT_SPEED_PER_ZOOM_UNIT = 7.0f / 10.0f;

// Follow step: how much the pull-back grows with barrel speed, and how fast it settles.
constexpr float PULL_BACK_PER_SPEED = 1.0f / 6.0f;
constexpr float PULL_BACK_RATE = 10.0f;
// The aim leads the rider along the course by (speed + 3) / 6 (0.5 at rest) and turns slowly,
// so that a bump in speed reads as a smooth pan rather than a jerk.
constexpr float AIM_LEAD_SPEED_OFFSET = 3.0f;
constexpr float AIM_LEAD_PER_SPEED = 1.0f / 6.0f;
constexpr float AIM_TURN_RATE = 0.3f;

// Death view rates, per second.
constexpr float DEATH_TURN_RATE = 3.0f;
constexpr float DEATH_ZOOM_RATE = 1.0f;

float StoredZoomStep() {
    return PrefSave::GetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Default);
}

// Where a ragdoll is: its root bone, the first of its objects with a body. The ragdoll object
// itself stays where the player was spawned; only its bones fall.
engine::Vector3 RagdollPosition(const engine::GameObject& ragdoll) {
    if (const auto* bone = ragdoll.GetComponentInChildren<engine::Rigidbody>()) return bone->GetTransform().Position();
    return ragdoll.GetTransform().Position();
}

}  // namespace

VEX_REGISTER(cameraMovement) {
    type.Field("normalOffset", &cameraMovement::normalOffset)
        .Field("BarrelSpeed", &cameraMovement::BarrelSpeed)
        .Field("PauseCam", &cameraMovement::PauseCam)
        .Method("OnGameSpawned", &cameraMovement::OnGameSpawned)
        .Method("OnGameLost", &cameraMovement::OnGameLost)
        .Method("ChangeZoomLevel", &cameraMovement::ChangeZoomLevel)
        .Method("OnSkipIntroEventRaise", &cameraMovement::OnSkipIntroEventRaise);
}

cameraMovement::cameraMovement(const cameraMovement& other)
    : Component(other),
      normalOffset(other.normalOffset),
      BarrelSpeed(other.BarrelSpeed),
      PauseCam(other.PauseCam),
      startPositionOffSet(other.startPositionOffSet) {}

void cameraMovement::Awake() {
    mCamera = GetComponent<engine::Camera>();
    myGameManager = MyGameManager::GetInstance();
    ChangeZoomLevel();
}

MyGameManager& cameraMovement::Manager() {
    // The scene's manager may be created after the camera; look again rather than fail for good.
    if (!myGameManager) myGameManager = MyGameManager::GetInstance();
    return myGameManager.Checked();
}

engine::Vector3 cameraMovement::RiderPosition() const {
    return player->GetTransform().Position();
}

// --- event responses -------------------------------------------------------------------------

void cameraMovement::OnGameSpawned() {
    MyGameManager& manager = Manager();
    player = manager.GetAnimatedModel();
    LerpSpeedVector = engine::Vector3::Zero();
    _IsSkipIntro = false;
    mCamera->fieldOfView = Helpers::defaultFieldOfView;
    _CamAngleStatus = CameraAngle::Center;

    GetTransform().SetPosition(manager.GetSpawnPosition() + startPositionOffSet);

    // A sequence of an earlier spawn would fight this one over the camera.
    StopCoroutine(camBehaviour_);
    camBehaviour_ = StartCoroutine(CamBehaviour());
}

void cameraMovement::OnGameLost() {
    StartCoroutine(DeathCam());
}

void cameraMovement::ChangeZoomLevel() {
    normalOffset.z = StoredZoomStep();
}

void cameraMovement::OnSkipIntroEventRaise() {
    _IsSkipIntro = true;
}

float cameraMovement::GetZoomLevelMultiplier() {
    return engine::Mathf::Abs(StoredZoomStep()) * FLIGHT_SPEED_PER_ZOOM_UNIT;
}

// --- the camera sequence ---------------------------------------------------------------------

engine::Coroutine cameraMovement::CamBehaviour() {
    while (Manager().MainGameTime < LookTime) {
        GetTransform().LookAt(RiderPosition());
        co_await engine::WaitForNextFrame{};
    }
    // The flight and the wait for the start move with the physics steps, as the rider does.
    while (Manager().MainGameTime > LookTime && Manager().getGameStatus() != GameStatus::CameraAnimated &&
           Manager().getGameStatus() != GameStatus::GameRunning) {
        CamAnimationAtStart();
        co_await engine::WaitForFixedUpdate{};
    }
    while (Manager().getGameStatus() == GameStatus::CameraAnimated) {
        CamFollowPlayer();
        co_await engine::WaitForFixedUpdate{};
    }
    while (Manager().getGameStatus() == GameStatus::GameRunning ||
           Manager().getGameStatus() == GameStatus::LevelFinished) {
        CamFollowPlayer();
        co_await engine::WaitForNextFrame{};
    }
}

void cameraMovement::CamAnimationAtStart() {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 target = RiderPosition() + normalOffset;
    if (engine::Vector3::Distance(transform.Position(), target) < ARRIVED_DISTANCE)
        Manager().SetGameStatus(GameStatus::CameraAnimated, false);

    const float speed = _IsSkipIntro ? SKIP_INTRO_SPEED : GetZoomLevelMultiplier();
    transform.SetPosition(
        engine::Vector3::MoveTowards(transform.Position(), target, speed * engine::Time::DeltaTime()));
    transform.LookAt(RiderPosition());
}

void cameraMovement::CamFollowPlayer() {
    if (PauseCam) return;
    const float delta = engine::Time::DeltaTime();
    const float speed = BarrelSpeed.Value();

    const float pullBack = -engine::Mathf::Abs(speed) * PULL_BACK_PER_SPEED;
    LerpSpeedVector.z = engine::Mathf::SmoothStep(LerpSpeedVector.z, pullBack, delta * PULL_BACK_RATE);

    engine::Transform& transform = GetTransform();
    const engine::Vector3 rider = RiderPosition();
    transform.SetPosition(rider + normalOffset + LerpSpeedVector);

    const engine::Vector3 aim =
        rider - transform.Position() + engine::Vector3{(speed + AIM_LEAD_SPEED_OFFSET) * AIM_LEAD_PER_SPEED, 0, 0};
    transform.SetRotation(
        engine::Quaternion::Slerp(transform.Rotation(), engine::Quaternion::LookRotation(aim), delta * AIM_TURN_RATE));
}

// --- the death view --------------------------------------------------------------------------

engine::Coroutine cameraMovement::DeathCam() {
    while (Manager().getGameStatus() == GameStatus::GameLost) {
        // The ragdoll is switched on a moment after the death; until then there is nothing to look at.
        if (!DeadPlayer) DeadPlayer = engine::GameObject::FindWithTag(Helpers::RAGDOLL_TAG);
        if (engine::GameObject* ragdoll = DeadPlayer.Get()) {
            const float delta = engine::Time::DeltaTime();
            engine::Transform& transform = GetTransform();
            const engine::Vector3 toRagdoll = RagdollPosition(*ragdoll) - transform.Position();
            transform.SetRotation(engine::Quaternion::Slerp(
                transform.Rotation(), engine::Quaternion::LookRotation(toRagdoll), delta * DEATH_TURN_RATE));
            mCamera->fieldOfView =
                engine::Mathf::Lerp(mCamera->fieldOfView, Helpers::deathFieldOfView, delta * DEATH_ZOOM_RATE);
        }
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vexmoor
