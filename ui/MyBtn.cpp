#include "ui/MyBtn.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(MyBtn) {}

void MyBtn::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    buttonPressed = true;
}

void MyBtn::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    buttonPressed = false;
}

}  // namespace vexmoor
