#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace vexmoor {

// Slides an interface element in each time it is shown: its anchored position jumps to
// initialPos, then moves linearly to finalPos over animationSpeed * 0.03 s of game time, starting
// two frames' time later (so the layout of the frame that shows it settles first).
class PositionLerpAnimation : public engine::Component {
public:
    static constexpr float SECONDS_PER_SPEED = 0.03f;  // slide seconds per unit of animationSpeed

    void OnEnable() override;

    // --- designer-set
    engine::Vector2 initialPos{0.0f, 0.0f};  // canvas units, anchored
    engine::Vector2 finalPos{0.0f, 0.0f};    // canvas units, anchored
    float animationSpeed = 5.0f;             // duration factor: 5 makes a 0.15 s slide
    bool topbottomAnim = false;              // the start height is made positive (stored back)

    // --- on activation
    engine::Ref<engine::RectTransform> rectTransform;  // the element's own rectangle
    std::uint64_t slide = 0;                           // the running slide's tween; 0 before the first
};

}  // namespace vexmoor
