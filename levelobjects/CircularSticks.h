#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

namespace vexmoor {

// The rattle of a wheel of sticks: a hit clip played once for anything entering its trigger, and
// for every contact struck harder than `magnitudeToMakeSound`. Sound only: the wheel is turned by
// its hinge motor and hurts the rider through the contact rule like any obstacle.
class CircularSticks : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- designer-set
    engine::Ref<engine::AudioSource> StickHitSoundSource;
    engine::Ref<engine::AudioClip> clip;
    float magnitudeToMakeSound = 5.0f;  // N*s of contact impulse above which a contact sounds

private:
    void Hit();
};

}  // namespace vexmoor
