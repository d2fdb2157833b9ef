#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

VEX_REGISTER(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Out-of-range axes saturate: -1 becomes 0, 7 becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

}  // namespace engine
