#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class Health;

// A magnet on the course. While the barrel is inside its trigger volume (the reach, sized in the
// template) it pulls the barrel towards `Center` with a continuous force of
// strength / (|barrel.x - Center.x| + 1) newtons, pointing at the centre in all three axes. The
// rider's body touching the magnet's solid collider kills at once; the barrel touching it switches
// the magnet off (no pull, no particles, no sound) for PAUSE_SECONDS of physics time.
//
// Both colliders sit on the magnet's own object: with no body of its own the magnet is static, and
// the physics reports a static collider's contacts and a trigger's overlaps to that collider's
// object.
//
// Each collider pair is reported on its own. A touch by the rider arrives once per bone collider,
// and every bone belongs to the rider's one compound body: the message names the bone's collider
// (an object "mixamorig:...", tagged "Skeleton") and the rider's body, whose object is
// "AnimatedModel". The barrel's touch names the barrel's collider and its body, tagged "barrel".
// So the touch is told apart by the body the message names, never by the collider's object, and
// every message of a step is weighed by itself: the rider's bones reaching the magnet in the same
// step as the barrel kill the rider and pause the magnet.
class MagnetBehaviour : public engine::Component {
public:
    static constexpr float PAUSE_SECONDS = 1.5f;  // of physics time after the barrel's touch

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- designer-set
    float strength = 0.0f;                   // N: the pull with the barrel straight below or above Center
    engine::Ref<engine::GameObject> Center;  // the point the barrel is pulled towards
    engine::Ref<engine::AudioSource> As;     // the running hum
    engine::Ref<engine::GameObject> PS;      // the particle effect, hidden while paused

    float currentStrength = 0.0f;             // N: the pull of the last step that pulled
    bool isEntered = false;                   // the barrel is inside the reach
    engine::Ref<engine::Rigidbody> BarrelRB;  // captured on the barrel's entry; kept after it leaves
    engine::Ref<Health> _Health;              // the rider's health, found in the scene when first needed
    bool StopMagnet = false;                  // paused
    float StopTimer = PAUSE_SECONDS;          // s of pause left

private:
    void Pause();
    void Resume();
    Health* RiderHealth();
};

}  // namespace vexmoor
