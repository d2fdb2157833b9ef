#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The countdown over the level-complete panel's next-level button: reads 3, 2, 1 for about a
// second each (the first 0.9 s) and then takes its own object away, uncovering the button.
class NextLevelButtonCounter : public engine::Component {
public:
    // The counter starts just under a whole second above 3 so that "3" shows from the first frame.
    static constexpr float START_SECONDS = 3.9f;
    // The countdown hides itself once the counter reaches this.
    static constexpr float HIDE_AT = 1.0f;

    void OnEnable() override;
    void Update() override;

    engine::Ref<engine::Text> counterText;  // designer-set
    float counter = START_SECONDS;          // seconds of real time left, plus HIDE_AT
};

}  // namespace vexmoor
