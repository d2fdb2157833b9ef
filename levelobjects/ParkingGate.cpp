#include "levelobjects/ParkingGate.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(ParkingGate) {
    type.Field("Animator", &ParkingGate::Animator);
}

void ParkingGate::Start() {
    ready_ = PieceReferences::Require(*this, {{"Animator", Animator.IsSet()}});
}

void ParkingGate::OnTriggerEnter(engine::Collider& other) {
    if (!ready_ || !other.Owner().CompareTag(Helpers::BARREL_TAG)) return;
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(false);
}

}  // namespace vexmoor
