#include "ui/ActionButtonBehavior.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "ui/SkinPanel.h"

namespace vexmoor {

VEX_REGISTER(ActionButtonBehavior) {
    type.Method("ActionButtonClicked", &ActionButtonBehavior::ActionButtonClicked);
}

void ActionButtonBehavior::ActionButtonClicked() {
    SkinPanel* panel = SkinPanel::FindActive();
    if (panel == nullptr) engine::ThrowNullReference("the active SkinPanel");
    panel->SetSkinStatus(true);
}

}  // namespace vexmoor
