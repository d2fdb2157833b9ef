#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
class HingeJoint;
class Rigidbody;
}  // namespace engine

namespace vexmoor {

class MyGameManager;

// The player's barrel: sets its body up so that it cannot roll during the intro, knocks on what it
// hits, lets the rider fall free when the run is lost, and kills the rider when the hinge that
// holds it breaks before the finish. On the barrel object, next to its body and hinge joint.
class BarrelScript : public engine::Component {
public:
    // Below this strength (|relative velocity| x |impulse|) a contact makes no sound.
    static constexpr float MIN_HIT_STRENGTH = 300.0f;
    // The strength that plays the impact at full volume.
    static constexpr float FULL_VOLUME_STRENGTH = 25000.0f;

    BarrelScript() = default;
    BarrelScript(const BarrelScript& other) = default;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnJointBreak(float breakForce) override;

    // The game-lost event's response: the hinge gives way at the next physics step.
    void GameLost();

    // --- designer-set
    engine::Ref<engine::AudioSource> BarrelHitAS;
    engine::Ref<engine::AudioClip> BarrelHitClip;

    // --- on creation
    engine::Ref<engine::Rigidbody> barrelRB;
    engine::Ref<engine::HingeJoint> barrelHingeJoint;  // none when the barrel carries no rider joint
    engine::Ref<MyGameManager> gameManager;            // none outside a level scene (then disabled)
};

}  // namespace vexmoor
