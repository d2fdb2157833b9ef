#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/MyBtn.h"

namespace vexmoor {

// A left/right pair of held buttons read as one direction.
class ButtonController : public engine::Component {
public:
    // -1 while the left button is held (it wins when both are), 1 while only the right one is,
    // 0 otherwise.
    [[nodiscard]] int getPressedButton() const;

    engine::Ref<MyBtn> LeftButton;   // designer-set
    engine::Ref<MyBtn> RightButton;  // designer-set
};

}  // namespace vexmoor
