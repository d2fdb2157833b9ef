#pragma once

#include "core/FloatVariable.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class Collision;
}

namespace vexmoor {

class MyGameManager;

// The rider's damage: the time its bones have spent touching what they should not. Every physics
// step of such contact while running adds the step to the collision time; at 0.6 s the run is
// lost. Two seconds after the last contact ends the time drains away again. Lives on the HUD's
// indicator, which slides up with the damage.
class Health : public engine::Component {
public:
    Health() = default;
    Health(const Health& other) = default;

    void Awake() override;

    // The rider's contacts, forwarded by its body.
    void CollisionEnter(const engine::Collision& collision);
    void CollisionStay(const engine::Collision& collision);
    void CollisionExit(const engine::Collision& collision);
    // Kills the rider now (joint break, magnet, explosion); ignored once the run is lost.
    void InstantDeath();
    // Back to no damage, at every spawn.
    void Reset();

    // Scheduled-call target: one recovery step.
    void DecreaseCollisionTime();

    // --- designer-set
    engine::Ref<FloatVariable> collisitionTime;  // seconds of damaging contact
    engine::Ref<engine::AudioSource> SkeletonHitSound;
    engine::Ref<engine::AudioSource> SkeletonBonesCracking;

    float timeToDeath = 0.6f;  // seconds

    // --- on creation
    engine::Ref<MyGameManager> _MyGameManager;
    float DefaultLocationY = 0.0f;
    engine::Ref<engine::Image> _image;
    engine::Color _Color;

private:
    void sendCollistionTime(bool withSound);
    void CalculateCollision(const engine::Collision& collision);
};

}  // namespace vexmoor
