#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule (a cylinder with hemispherical ends) along one local axis.
class CapsuleCollider final : public Collider {
public:
    [[nodiscard]] float Radius() const { return radius_; }  // local units, > 0 (default 0.5)
    void SetRadius(float radius);
    // Total length including both ends, local units (default 2); never less than twice the radius.
    [[nodiscard]] float Height() const { return height_; }
    void SetHeight(float height);
    [[nodiscard]] int Direction() const { return direction_; }  // axis: 0 = x, 1 = y (default), 2 = z
    void SetDirection(int axis);

private:
    VEX_REFLECT_FRIEND(CapsuleCollider);
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
