/*
 * Changes and registers the box size, calling ShapeChanged once it is stored.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

VEX_REGISTER(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size_);
}

}  // namespace engine
