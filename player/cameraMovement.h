#pragma once

#include "core/CameraAngle.h"
#include "core/FloatReference.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

class MyGameManager;

// The level camera, which tells the story of a run. After each spawn it stands a little ahead of
// the spawn point looking back at the rider, then flies to its place beside the rider and, on
// arriving, lets the run manager enter CameraAnimated. From then on it follows the rider from the
// side, pulling back as the barrel speeds up and aiming slightly ahead of the rider. When the run
// is lost it stops where it is, turns towards the ragdoll and narrows its field of view.
//
// World axes: the course runs along +x, y is up, and the camera looks along +z from a negative z
// offset (the zoom step the player chose on the HUD).
class cameraMovement : public engine::Component {
public:
    // Seconds of run time the camera only looks at the rider before flying in.
    static constexpr float LookTime = 0.8f;

    cameraMovement() = default;
    // A copy is a fresh camera: the designer's settings, none of the run in progress.
    cameraMovement(const cameraMovement& other);

    void Awake() override;

    // --- event responses
    // The spawning event: back to the start position beside the spawn point, and the intro again.
    void OnGameSpawned();
    // The game-lost event: the death view.
    void OnGameLost();
    // The zoom-changed event (and creation): normalOffset.z = the stored zoom step.
    void ChangeZoomLevel();
    // The skip-intro event: the rest of the flight goes at 100 units per second.
    void OnSkipIntroEventRaise();

    // The intro flight speed at the stored zoom step, world units per second: |zoom| x 0.7
    // (7 at the default step, 9.1 far, 5.25 close).
    [[nodiscard]] static float GetZoomLevelMultiplier();

    // --- the steps of the camera sequence, each using the current frame's (or physics step's) duration
    // One move of the intro flight towards rider + normalOffset; reports the arrival one step after it.
    void CamAnimationAtStart();
    // One step of following the rider (nothing while PauseCam).
    void CamFollowPlayer();

    // --- designer-set
    engine::Vector3 normalOffset;  // the place relative to the rider; z is the stored zoom step
    FloatReference BarrelSpeed;    // world units per second, signed (negative: rolling back)
    bool PauseCam = false;         // when true, the follow step leaves the camera alone

    // --- construction
    engine::Vector3 startPositionOffSet{4.0f, 0.0f, 1.2f};  // start of the intro, relative to the spawn position

    // --- run state
    engine::Vector3 LerpSpeedVector;  // speed-dependent pull-back; only z (never above 0) changes
    bool _IsSkipIntro = false;
    CameraAngle _CamAngleStatus = CameraAngle::Center;
    engine::Ref<engine::GameObject> player;      // the current rider; none until the first spawn
    engine::Ref<engine::GameObject> DeadPlayer;  // the ragdoll of the death view, looked up again when gone
    engine::Ref<engine::Camera> mCamera;         // on creation: its own camera
    engine::Ref<MyGameManager> myGameManager;    // on creation: the run manager

private:
    // Look at the rider, fly in, then follow it until the run ends.
    engine::Coroutine CamBehaviour();
    // While the run is lost: turn towards the ragdoll and narrow the field of view.
    engine::Coroutine DeathCam();

    MyGameManager& Manager();
    [[nodiscard]] engine::Vector3 RiderPosition() const;

    engine::CoroutineHandle camBehaviour_;  // the sequence of the latest spawn
};

}  // namespace vexmoor
