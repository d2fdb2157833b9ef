#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// Grows, shrinks or pulses an object's local scale between (1, 1, 1) and ScaleFacter. Every
// activation starts from (1, 1, 1); the first frame picks one motion, by the first flag set:
// ScaleOnlyUp (once, overshooting at both ends), ScaleOnlyDown (once, linear), _ScalUpDown (linear,
// to and fro for ever). With no flag set the object keeps the unit scale.
class ScaleUpDown : public engine::Component {
public:
    void OnEnable() override;
    void Start() override;

    // --- designer-set
    engine::Vector3 ScaleFacter{1.0f, 1.0f, 1.0f};  // the target local scale
    float time = 0.5f;                              // seconds of game time of one scaling
    bool _ScalUpDown = true;
    bool ScaleOnlyUp = false;
    bool ScaleOnlyDown = false;
};

}  // namespace vexmoor
