#include "engine/physics/SphereCollider.h"

namespace engine {

VEX_REGISTER(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

}  // namespace engine
