#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A flat-ended cylinder along one local axis (wheels, barrels).
class CylinderCollider final : public Collider {
public:
    [[nodiscard]] float Radius() const { return radius_; }  // local units, > 0 (default 0.5)
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return height_; }  // end to end, local units, > 0 (default 2)
    void SetHeight(float height);
    [[nodiscard]] int Direction() const { return direction_; }  // axis: 0 = x, 1 = y (default), 2 = z
    void SetDirection(int axis);

private:
    VEX_REFLECT_FRIEND(CylinderCollider);
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
