#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in its object's local space.
class BoxCollider final : public Collider {
public:
    // Full edge lengths in local units (metres before scale), each > 0. Default 1 x 1 x 1.
    [[nodiscard]] const Vector3& Size() const { return size_; }
    void SetSize(Vector3 size);

private:
    VEX_REFLECT_FRIEND(BoxCollider);
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
