#include "levelobjects/FlyingRobot.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenDescription.h"
#include "levelobjects/KinematicTween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
constexpr int X = 0;
constexpr int Y = 1;
}  // namespace

VEX_REGISTER(FlyingRobot) {
    type.Field("_Direction", &FlyingRobot::_Direction)
        .Field("Postion", &FlyingRobot::Postion)
        .Field("Time", &FlyingRobot::Time)
        .Field("position", &FlyingRobot::position);
}

void FlyingRobot::Start() {
    if (!PieceReferences::Require(*this, {{"Time (> 0)", Time > 0.0f}})) return;
    engine::Transform& self = GetTransform();
    if (position == engine::Vector3::Zero())
        position = self.Position();
    else
        self.SetPosition(position);
    const int axis = _Direction == Direction::Horizontal ? X : Y;
    const float start = axis == X ? self.LocalPosition().x : self.LocalPosition().y;
    KinematicTween::MoveLocalAxis(Owner(), axis, start + Postion, Time).SetLoopPingPong();
}

}  // namespace vexmoor
