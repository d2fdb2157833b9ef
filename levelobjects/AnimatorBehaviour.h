#pragma once

#include "core/FloatReference.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Drives the rider's animator and footsteps from the run: the running animation's direction and
// the footsteps' pitch follow the barrel's speed; the start, the death and the finish switch the
// animator's flags.
class AnimatorBehaviour : public engine::Component {
public:
    AnimatorBehaviour() = default;
    AnimatorBehaviour(const AnimatorBehaviour& other);

    void Start() override;

    // Event responses.
    void StartRunAnimation();
    void StopAnimation();
    void StartVictoryAnimation();
    // Its own repeating scheduled call.
    void AnimateSkeleton();

    // --- designer-set
    FloatReference BarrelSpeed;                   // the barrel's velocity along x
    engine::Ref<engine::AudioSource> LegsMoving;  // looping footsteps
    engine::Ref<engine::AudioSource> StartSound;  // stopped when the run begins

    // --- first frame
    engine::Ref<engine::Animator> skeletonAnimator;
};

}  // namespace vexmoor
