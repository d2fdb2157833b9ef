#include "ui/BreakButton.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

void BreakButton::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    isBreakPresed->SetValue(true);
}

void BreakButton::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    isBreakPresed->SetValue(false);
}

VEX_REGISTER(BreakButton) {
    type.Field("isBreakPresed", &BreakButton::isBreakPresed);
}

}  // namespace vexmoor
