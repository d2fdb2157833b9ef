#include "levelobjects/SawBehaviour.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenDescription.h"
#include "levelobjects/KinematicTween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(SawBehaviour) {
    type.Field("positionZ", &SawBehaviour::positionZ)
        .Field("TimeToMove", &SawBehaviour::TimeToMove)
        .Field("axis", &SawBehaviour::axis)
        .Field("add", &SawBehaviour::add)
        .Field("time", &SawBehaviour::time);
}

void SawBehaviour::Start() {
    engine::Transform& self = GetTransform();
    if (!PieceReferences::Require(*this, {{"the blade (a first child)", self.ChildCount() > 0},
                                          {"TimeToMove (> 0)", TimeToMove > 0.0f},
                                          {"time (> 0)", time > 0.0f}}))
        return;
    self.SetLocalPosition(engine::Vector3::Zero());
    KinematicTween::MoveLocal(Owner(), {0.0f, 0.0f, positionZ}, TimeToMove).SetLoopPingPong();
    KinematicTween::RotateAroundLocal(self.GetChild(0)->Owner(), axis, add, time).SetLoopClamp();
}

}  // namespace vexmoor
