#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The level-name banner of the level-start overlay: each time it is shown it pops up from nothing
// with the current level's name. The tutorial level shows no banner.
class LevelNumberStartUI : public engine::Component {
public:
    static constexpr float SHOWN_SCALE = 1.5f;

    void OnEnable() override;

    engine::Ref<engine::Text> _LevelNumberText;  // the banner's own text, taken on activation
    float TimeOfAnimation = 0.0f;                // designer-set: seconds of the pop-up
};

}  // namespace vexmoor
