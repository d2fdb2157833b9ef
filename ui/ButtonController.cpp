#include "ui/ButtonController.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(ButtonController) {
    type.Field("LeftButton", &ButtonController::LeftButton).Field("RightButton", &ButtonController::RightButton);
}

int ButtonController::getPressedButton() const {
    if (LeftButton->buttonPressed) return -1;
    if (RightButton->buttonPressed) return 1;
    return 0;
}

}  // namespace vexmoor
