#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// A thrown stone: on its first frame its body gets a push of (0.5 * force, r / 10000 * force, 0)
// newtons in world axes for one physics step, r a random whole number from 1000 to 4999, so that
// the upward share lies between 0.1 and 0.4999 of `force`. What it hits afterwards is the physics'.
class StoneBehaviour : public engine::Component {
public:
    static constexpr int MIN_LIFT = 1000;  // r, both ends included
    static constexpr int MAX_LIFT = 4999;

    void Start() override;

    int force = 0;  // designer-set: N, the push's strength
};

}  // namespace vexmoor
