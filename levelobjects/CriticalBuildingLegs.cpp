#include "levelobjects/CriticalBuildingLegs.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(CriticalBuildingLegs) {}

void CriticalBuildingLegs::Awake() {
    rb = Owner().GetComponent<engine::Rigidbody>();
    PieceReferences::Require(*this, {{"a Rigidbody on its own object", rb.IsSet()}});
}

void CriticalBuildingLegs::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (!Enabled() || !rb) return;
    if (rb->Constraints() != engine::FREEZE_NONE) rb->SetConstraints(engine::FREEZE_NONE);
}

}  // namespace vexmoor
