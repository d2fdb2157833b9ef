#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// Debug HUD text showing the run's level time as a bare number ("12.5"), in full precision.
class testTime : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // The shortest text that reads back as the same float: "12.5", "0", "0.016666668".
    [[nodiscard]] static std::string Format(float seconds);

    engine::Ref<engine::Text> text;  // the text on this object; found on the first frame
};

}  // namespace vexmoor
