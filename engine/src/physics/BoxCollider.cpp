#include "engine/physics/BoxCollider.h"

namespace engine {

VEX_REGISTER(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

}  // namespace engine
