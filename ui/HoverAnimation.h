#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// A button's pulse: it grows to maxScale while a pointer is over it and shrinks back to
// defaultScale when the pointer leaves, and (with animateOnClick) a click grows it and shrinks it
// again once no scale animation of the object is running. Each grow or shrink lasts five frames.
class HoverAnimation : public engine::Component,
                       public engine::PointerEnterHandler,
                       public engine::PointerExitHandler,
                       public engine::PointerClickHandler {
public:
    static constexpr float PULSE_FRAMES = 5.0f;  // a grow or shrink lasts this many of the current frame

    float maxScale = 1.2f;         // scale while hovered or pulsed
    float defaultScale = 1.0f;     // resting scale
    bool animateOnClick = false;   // pulse on click
    bool animateOnHover = true;    // grow on pointer enter, shrink on exit
    engine::Vector3 finalScale;    // the last grow target
    engine::Vector3 initialScale;  // the last shrink target

    void OnEnable() override;

    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    void IncreaseSize();
    void DecreaseSize();
    // Grows, waits frame by frame until the object has no running animation, then shrinks: a
    // hover grow still under way is let finish first.
    engine::Coroutine clickEffect();
};

}  // namespace vexmoor
