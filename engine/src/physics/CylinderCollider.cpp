#include "engine/physics/CylinderCollider.h"

#include <algorithm>

namespace engine {

VEX_REGISTER(CylinderCollider) {
    type.Base<Collider>()
        .Field("radius", &CylinderCollider::radius_)
        .Field("height", &CylinderCollider::height_)
        .Field("direction", &CylinderCollider::direction_);
}

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CylinderCollider::SetDirection(int axis) {
    // Keeps the axis within 0 to 2, so 3 is stored as 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

}  // namespace engine
