#include "levelobjects/RotationAnimation.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(RotationAnimation) {
    type.Field("rotationSpeed", &RotationAnimation::rotationSpeed).Field("direction", &RotationAnimation::direction);
}

void RotationAnimation::Start() {
    if (direction == 0) direction = 1;
}

void RotationAnimation::Update() {
    rotation = engine::Time::DeltaTime() * static_cast<float>(rotationSpeed) * static_cast<float>(direction);
    GetTransform().Rotate({0.0f, rotation, 0.0f}, true);
}

}  // namespace vexmoor
