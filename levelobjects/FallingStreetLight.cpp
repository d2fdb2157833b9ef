#include "levelobjects/FallingStreetLight.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(FallingStreetLight) {
    type.Field("rb", &FallingStreetLight::rb).Field("force", &FallingStreetLight::force);
}

void FallingStreetLight::Start() {
    PieceReferences::Require(*this, {{"rb", rb.IsSet()}});
}

void FallingStreetLight::OnTriggerEnter(engine::Collider& other) {
    // Trigger messages still reach a component disabled for a missing pole.
    if (!Enabled() || isEntered || !other.Owner().CompareTag(Helpers::BARREL_TAG) || !rb) return;
    isEntered = true;
    rb->SetIsKinematic(false);
    rb->AddRelativeTorque({force, 0.0f, 0.0f}, engine::ForceMode::Impulse);
}

}  // namespace vexmoor
