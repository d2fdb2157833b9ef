#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Keeps an orthographic camera's view width proportional to the screen width: the camera's
// authored size fits a 2960-pixel-wide screen, and is rescaled on the first frame and again
// whenever the width changes (a device turned on its side). Needs a camera on its object.
class OrthographicCamera : public engine::Component {
public:
    // The screen width, in pixels, that the authored orthographic size was made for.
    static constexpr float AuthoredWidth = 2960.0f;

    void Start() override;
    void Update() override;

    float defaultAspect = 0.0f;  // pixels: the screen width the camera's current size fits (from the first frame on)
    bool isSet = true;           // the size fits the current screen width
};

}  // namespace vexmoor
