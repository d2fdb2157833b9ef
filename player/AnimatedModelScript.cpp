#include "player/AnimatedModelScript.h"

#include <cmath>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "player/Health.h"

namespace vexmoor {

namespace {
// Angular drag that steadies an idle rider: on Easy it barely moves, on Medium it sways; the
// brake steadies it on every difficulty. Steering (and Hard) leave the low drag.
constexpr float EASY_IDLE_DRAG = 1000.0f;
constexpr float MEDIUM_IDLE_DRAG = 6.0f;
constexpr float BRAKE_DRAG = 500.0f;
constexpr float STEERING_DRAG = 3.0f;
constexpr float LEAN_PUSH_GAIN = 8.0f;     // extra push per unit of lean (quaternion x)
constexpr int ANIMATION_SPEED_PERIOD = 5;  // steering steps between running-animation updates

// Only the course plane's depth is held; the rider slides along x once the run starts.
constexpr int FREEZE_DEPTH_ONLY = engine::FREEZE_POSITION_Z;
constexpr int FREEZE_ALONG_COURSE = engine::FREEZE_POSITION_X;
}  // namespace

VEX_REGISTER(AnimatedModelScript) {
    type.Field("SkeletonAngularSpeed", &AnimatedModelScript::SkeletonAngularSpeed)
        .Field("SkeletonMaxAnuglarSpeed", &AnimatedModelScript::SkeletonMaxAnuglarSpeed)
        .Field("CenterOfMass", &AnimatedModelScript::CenterOfMass)
        .Field("BarrelSpeed", &AnimatedModelScript::BarrelSpeed)
        .Field("_Difficutly", &AnimatedModelScript::_Difficutly)
        .Field("IsBreakPressed", &AnimatedModelScript::IsBreakPressed)
        .Method("RemoveConstraints", &AnimatedModelScript::RemoveConstraints)
        .Method("OnCameraAnimated", &AnimatedModelScript::OnCameraAnimated);
}

// A copy is a fresh rider: the designer's settings, nothing looked up or counted yet.
AnimatedModelScript::AnimatedModelScript(const AnimatedModelScript& other)
    : Component(other),
      SkeletonAngularSpeed(other.SkeletonAngularSpeed),
      SkeletonMaxAnuglarSpeed(other.SkeletonMaxAnuglarSpeed),
      CenterOfMass(other.CenterOfMass),
      BarrelSpeed(other.BarrelSpeed),
      _Difficutly(other._Difficutly),
      IsBreakPressed(other.IsBreakPressed) {}

void AnimatedModelScript::Start() {
    skeletonAnimator = GetComponent<engine::Animator>();
    gameManager = MyGameManager::GetInstance();
    _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    SkeletonRB = Owner().GetComponent<engine::Rigidbody>();

    engine::Rigidbody& body = *SkeletonRB;
    body.SetCenterOfMass(CenterOfMass);
    body.SetMaxAngularVelocity(SkeletonMaxAnuglarSpeed);
    body.SetIsKinematic(false);
    body.SetConstraints(FREEZE_ALONG_COURSE);
    screenCenterX = static_cast<float>(engine::Screen::Width()) / 2.0f;
}

void AnimatedModelScript::Update() {
    moveDirection = engine::Vector3::Zero();
    // A finger on a HUD control (the brake, a button) does not steer: the controls sit on either
    // half of the screen, and holding the brake would otherwise push the rider instead of
    // steadying it. One finger anywhere else steers; two or more steer nothing.
    engine::UiSystem* ui = engine::UiSystem::Current();
    int steering = 0;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (ui != nullptr && ui->IsPointerOverUi(touch.fingerId)) continue;
        if (++steering == 1) firstTouch = touch;
    }
    if (steering != 1) return;
    const float x = firstTouch.position.x;
    const engine::Vector3 forward = GetTransform().Forward();
    if (x > screenCenterX)
        moveDirection = -forward;
    else if (x < screenCenterX)
        moveDirection = forward;
}

void AnimatedModelScript::FixedUpdate() {
    if (engine::Time::TimeScale() == 0.0f) return;
    if (gameManager->getGameStatus() != GameStatus::GameRunning) return;

    engine::Rigidbody& body = *SkeletonRB;
    const bool idle = moveDirection == engine::Vector3::Zero();
    const bool brake = IsBreakPressed.Value();
    const float difficulty = _Difficutly.Value();
    if (difficulty == Helpers::EASY_MODE && idle && !brake) {
        body.SetAngularDrag(EASY_IDLE_DRAG);
    } else if (difficulty == Helpers::MEDIUM_MODE && idle && !brake) {
        body.SetAngularDrag(MEDIUM_IDLE_DRAG);
    } else if (brake && idle) {
        body.SetAngularDrag(BRAKE_DRAG);
    } else {
        body.SetAngularDrag(STEERING_DRAG);
        body.SetConstraints(FREEZE_DEPTH_ONLY);
        const float lean = GetTransform().Rotation().x;
        force = std::fabs(lean) * LEAN_PUSH_GAIN + SkeletonAngularSpeed;
        body.AddForce(-moveDirection * force, engine::ForceMode::Impulse);
    }

    if (frameCounter % ANIMATION_SPEED_PERIOD == 0) SetRunAnimationSpeed();
    ++frameCounter;
}

void AnimatedModelScript::RemoveConstraints() {
    if (!Enabled()) return;
    SkeletonRB->SetConstraints(FREEZE_DEPTH_ONLY);
}

void AnimatedModelScript::OnCameraAnimated() {
    if (!Enabled()) return;
    SetRunAnimationSpeed();
}

void AnimatedModelScript::SetRunAnimationSpeed() {
    skeletonAnimator->SetFloat(Helpers::SKELETON_SPEED_ANIM, std::fabs(BarrelSpeed.Value()) / 15.0f + 0.5f);
}

void AnimatedModelScript::OnCollisionEnter(const engine::Collision& collision) {
    _Health->CollisionEnter(collision);
}

void AnimatedModelScript::OnCollisionStay(const engine::Collision& collision) {
    _Health->CollisionStay(collision);
}

void AnimatedModelScript::OnCollisionExit(const engine::Collision& collision) {
    _Health->CollisionExit(collision);
}

}  // namespace vexmoor
