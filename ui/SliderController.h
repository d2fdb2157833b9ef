#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Slider.h"

namespace vexmoor {

// A slider that springs back: released, it returns to 0 (telling its onValueChanged listeners).
// Sits on the slider's own object, which takes the press, so the release comes here too.
class SliderController : public engine::Component, public engine::PointerUpHandler {
public:
    // On creation: finds the slider on the same object.
    void Awake() override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    engine::Ref<engine::Slider> _Slider;  // the slider on the same object; none until creation
};

}  // namespace vexmoor
