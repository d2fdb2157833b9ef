/*
 * Stores the radius unclamped and reports the shape change; ShapeFactory enforces the minimum
 * size.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

VEX_REGISTER(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

}  // namespace engine
