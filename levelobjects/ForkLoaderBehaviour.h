#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A fork-lift platform going up and down between two heights: while rising it is pushed up by a
// continuous force of `speed` newtons in its own up; above YTop the push stops and gravity
// brings it down until it is below YBottom, where the push starts again. The turn clip sounds in
// every physics step the lift spends beyond a turn height.
class ForkLoaderBehaviour : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

    // --- designer-set
    engine::Ref<engine::GameObject> Lift;  // the platform, with a dynamic rigid body
    float YBottom = 0.2f;                  // local height where the lift turns up
    float YTop = 2.5f;                     // local height where it turns down
    float speed = 400.0f;                  // N, the upward force while rising
    engine::Ref<engine::AudioSource> ForkLoaderSound;
    engine::Ref<engine::AudioClip> ForkLoaderUp;    // at the bottom turn
    engine::Ref<engine::AudioClip> ForkLoaderDown;  // at the top turn

    // --- code
    bool IsGoingUp = false;
    engine::Ref<engine::Rigidbody> rb;

private:
    void Turn(const engine::Ref<engine::AudioClip>& clip);
    bool ready_ = false;
};

}  // namespace vexmoor
