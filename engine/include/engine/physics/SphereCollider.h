#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    [[nodiscard]] float Radius() const { return radius_; }  // local units, > 0 (default 0.5)
    void SetRadius(float radius);

private:
    VEX_REFLECT_FRIEND(SphereCollider);
    float radius_ = 0.5f;
};

}  // namespace engine
