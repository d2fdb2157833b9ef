#include "levelobjects/RotatingRoadBlock.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collision.h"
#include "engine/physics/JointMotor.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(RotatingRoadBlock) {
    type.Field("Rb", &RotatingRoadBlock::Rb).Method("InverseRotation", &RotatingRoadBlock::InverseRotation);
}

void RotatingRoadBlock::Start() {
    if (!PieceReferences::Require(*this, {{"Rb", Rb.IsSet()}})) return;
    hinge = Rb->GetComponent<engine::HingeJoint>();
    ready_ = PieceReferences::Require(*this, {{"Rb's HingeJoint", hinge.IsSet()}});
}

void RotatingRoadBlock::OnCollisionEnter(const engine::Collision& collision) {
    if (!ready_ || isInversing) return;
    if (!collision.GetGameObject().CompareTag(Helpers::ROAD_TAG)) return;
    isInversing = true;
    Invoke("InverseRotation", REVERSE_DELAY);
}

void RotatingRoadBlock::InverseRotation() {
    // The joint may have gone meanwhile (broken, or the block taken out of the level).
    if (engine::HingeJoint* joint = hinge.Get()) {
        engine::JointMotor motor = joint->Motor();
        motor.targetVelocity = -motor.targetVelocity;
        joint->SetMotor(motor);
    }
    isInversing = false;
}

}  // namespace vexmoor
