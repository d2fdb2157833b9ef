#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// On the skin shop's action button: a press carries out the action of the active skin panel
// (buy, select or equip its selected skin).
class ActionButtonBehavior : public engine::Component {
public:
    // Click handler: SetSkinStatus(true) on the active skin panel.
    void ActionButtonClicked();
};

}  // namespace vexmoor
