#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A floating balloon. A contact whose impulse is longer than POP_IMPULSE pops it POP_DELAY later;
// a softer one longer than LEAK_IMPULSE, when CanLeak, makes it leak: it shrinks to nothing over a
// random 1 to 3 s while whirling forces (AddRotatingForce) push it up and round, and is removed
// when the shrink ends. A pop drops the round collider for the burst skin's box, gives the body a
// drag of 1 and flattens the balloon to the skin in 0.05 s. A balloon pops or leaks once: hits
// while it is shrinking, waiting to pop, or already burst are ignored.
class BalloonOnHit : public engine::Component {
public:
    static constexpr float POP_IMPULSE = 10.0f;  // N*s
    static constexpr float LEAK_IMPULSE = 6.0f;  // N*s
    static constexpr float POP_DELAY = 0.05f;    // s from the hit to the pop
    static constexpr float POP_SECONDS = 0.05f;  // s of the flattening
    static constexpr float LEAK_MIN_SECONDS = 1.0f;
    static constexpr float LEAK_MAX_SECONDS = 3.0f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The leak's whirl, one continuous force per call: 3 N up the world, 7 N along the balloon's
    // own right and 8 N along its own forward.
    void AddRotatingForce();
    // The pop.
    void DestroyMe();

    // --- designer-set
    bool CanLeak = false;                      // a medium hit makes the balloon leak
    engine::Ref<engine::AudioSource> AS;       // plays the one-shot clips
    engine::Ref<engine::AudioClip> PopSound1;  // the pop
    engine::Ref<engine::AudioClip> LeakSound;  // the leak

    // --- code
    engine::Ref<engine::Rigidbody> rb;  // its own body, taken on the first frame

private:
    void Leak();
    bool spent_ = false;  // popped, leaking or waiting to pop
};

}  // namespace vexmoor
