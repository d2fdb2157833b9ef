#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// HUD frame-rate counter: 1 divided by the frame's scaled duration, as "60FPS". Slow motion
// therefore reads high. While time stands still (duration 0) the last reading stays on screen.
class Timer : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // 1 / `frameSeconds` rounded to the nearest whole number, followed by "FPS". `frameSeconds`
    // must be above 0.
    [[nodiscard]] static std::string Format(float frameSeconds);

    engine::Ref<engine::Text> text;  // the text on this object; found on the first frame
};

}  // namespace vexmoor
