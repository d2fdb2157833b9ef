#include "ui/BreakButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/Input.h"

namespace vexmoor {

VEX_REGISTER(BreakButton) {
    type.Field("isBreakPresed", &BreakButton::isBreakPresed);
}

void BreakButton::OnEnable() {
    keyHeld_ = engine::Input::GetButton(BRAKE_BUTTON);
}

void BreakButton::Update() {
    const bool held = engine::Input::GetButton(BRAKE_BUTTON);
    // Without this return an idle key would write false every frame and cancel a finger's press.
    if (held == keyHeld_) return;
    keyHeld_ = held;
    isBreakPresed->SetValue(held);
}

void BreakButton::OnDisable() {
    if (!keyHeld_) return;
    keyHeld_ = false;
    isBreakPresed->SetValue(false);
}

void BreakButton::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    isBreakPresed->SetValue(true);
}

void BreakButton::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    isBreakPresed->SetValue(false);
}

}  // namespace vexmoor
