#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// The pulsing marker near the finish: from its first frame on, its object grows to 1.3 times on
// every axis and shrinks back, half a second each way, for as long as it exists.
class ReachFinishLine : public engine::Component {
public:
    static constexpr float PULSE_SCALE = 1.3f;
    static constexpr float PULSE_SECONDS = 0.5f;  // each way, scaled game time

    void Start() override;
};

}  // namespace vexmoor
