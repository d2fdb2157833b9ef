#include "ui/SliderController.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SliderController) {}

void SliderController::Awake() {
    _Slider = GetComponent<engine::Slider>();
}

void SliderController::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    _Slider->SetValue(0.0f);
}

}  // namespace vexmoor
