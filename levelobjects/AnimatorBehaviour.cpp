/*
 * Matches a skeleton's animation and footstep sound to the barrel's speed. Start looks up the
 * animator and schedules AnimateSkeleton; the remaining methods switch animator flags and sounds
 * as the game moves on.
 */
#include "levelobjects/AnimatorBehaviour.h"

#include <cmath>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

namespace {
constexpr float ANIMATE_PERIOD = 0.05f;  // seconds between footstep and direction updates
constexpr float FOOTSTEP_BASE_PITCH = 0.85f;
constexpr float RUNNING_FOOTSTEP_VOLUME = 0.05f;
constexpr std::string_view TO_THE_RIGHT = "ToTheRight";
}  // namespace

// InvokeRepeating in Start names AnimateSkeleton by string, so that name and the one registered
// here must stay the same.
VEX_REGISTER(AnimatorBehaviour) {
    type.Field("BarrelSpeed", &AnimatorBehaviour::BarrelSpeed)
        .Field("LegsMoving", &AnimatorBehaviour::LegsMoving)
        .Field("StartSound", &AnimatorBehaviour::StartSound)
        .Method("StartRunAnimation", &AnimatorBehaviour::StartRunAnimation)
        .Method("StopAnimation", &AnimatorBehaviour::StopAnimation)
        .Method("StartVictoryAnimation", &AnimatorBehaviour::StartVictoryAnimation)
        .Method("AnimateSkeleton", &AnimatorBehaviour::AnimateSkeleton);
}

// A copy finds its own animator on its first frame.
AnimatorBehaviour::AnimatorBehaviour(const AnimatorBehaviour& other)
    : Component(other), BarrelSpeed(other.BarrelSpeed), LegsMoving(other.LegsMoving), StartSound(other.StartSound) {}

void AnimatorBehaviour::Start() {
    skeletonAnimator = GetComponent<engine::Animator>();
    // The loop plays silently from the start; StartRunAnimation only raises its volume.
    LegsMoving->volume = 0.0f;
    LegsMoving->Play();
    InvokeRepeating("AnimateSkeleton", 0.0f, ANIMATE_PERIOD);
}

void AnimatorBehaviour::AnimateSkeleton() {
    const float speed = BarrelSpeed.Value();
    // Speed 15 or -15 gives 2 + 0.85 = 2.85; standing still gives 0.85.
    LegsMoving->pitch = std::fabs(2.0f * speed / 15.0f) + FOOTSTEP_BASE_PITCH;
    engine::Animator& animator = *skeletonAnimator;
    const bool toTheRight = speed > 0.0f;
    // Written only on a change. Speed zero counts as not to the right.
    if (animator.GetBool(TO_THE_RIGHT) != toTheRight) animator.SetBool(TO_THE_RIGHT, toTheRight);
}

void AnimatorBehaviour::StartRunAnimation() {
    // The animator is unset until Start has run; a call before that does nothing.
    if (!skeletonAnimator) return;
    skeletonAnimator->SetBool(Helpers::IS_GAME_STARTING_ANIM, false);
    LegsMoving->volume = RUNNING_FOOTSTEP_VOLUME;
    StartSound->Stop();
}

void AnimatorBehaviour::StopAnimation() {
    if (!skeletonAnimator) return;
    skeletonAnimator->SetBool(Helpers::SKELETON_STOP_ANIM, true);
}

void AnimatorBehaviour::StartVictoryAnimation() {
    skeletonAnimator->SetBool(Helpers::IS_GAME_ENDING_ANIM, true);
    // Stopped rather than muted, so raising the volume later does not bring the footsteps back.
    LegsMoving->Stop();
}

}  // namespace vexmoor
