/*
 * Derives a direction from the buttons' current flags on each call; the right one is read only
 * when the left is up.
 */
#include "ui/ButtonController.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

int ButtonController::getPressedButton() const {
    if (LeftButton->buttonPressed) return -1;
    if (RightButton->buttonPressed) return 1;
    return 0;
}

VEX_REGISTER(ButtonController) {
    type.Field("LeftButton", &ButtonController::LeftButton).Field("RightButton", &ButtonController::RightButton);
}

}  // namespace vexmoor
