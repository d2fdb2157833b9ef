/*
 * Turns pointer down and up events into a flag that other code can poll.
 */
#include "ui/MyBtn.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

void MyBtn::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    buttonPressed = true;
}

void MyBtn::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    buttonPressed = false;
}

VEX_REGISTER(MyBtn) {}

}  // namespace vexmoor
