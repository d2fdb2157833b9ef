#pragma once

#include "core/FloatReference.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Sand that throws up dust under the spinning barrel: on every contact (and contact stay) of the
// barrel's body while the run is running, the dust moves to the first contact point, turns to
// spray against the spin, and emits one particle when the barrel spins faster than
// MIN_SPIN radians per second either way.
class DustOnSand : public engine::Component {
public:
    static constexpr float MIN_SPIN = 5.0f;  // rad/s
    static constexpr const char* BARREL_BODY_TAG = "barrel";

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Turns the dust to the spin's direction and emits when the spin is fast enough.
    void EmitNow();

    // --- designer-set
    FloatReference BarrelAngularSpeed;  // rad/s about z, normally the barrel angular speed variable

    // --- found on creation
    engine::Ref<engine::ParticleSystem> dust;  // the first particle system below this object
    float abs = 0.0f;                          // the last spin rate, rad/s, without its sign

private:
    void Touched(const engine::Collision& collision);
};

}  // namespace vexmoor
