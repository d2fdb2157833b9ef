#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// HUD text showing the run's level time with two decimals and a unit: "12.50s".
class LevelTime : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // `seconds` rounded half away from zero to two decimals, followed by "s".
    [[nodiscard]] static std::string Format(float seconds);

    engine::Ref<engine::Text> text;  // the text on this object; found on the first frame
};

}  // namespace vexmoor
