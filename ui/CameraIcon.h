#pragma once

#include "core/GameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The camera-zoom button: each press moves the stored zoom setting one step along
// Default ("2X") -> Far ("1X") -> Close ("4X") -> Default, relabels itself and tells the follow
// camera through Event. A stored value outside those three is left alone.
class CameraIcon : public engine::Component {
public:
    void Start() override;

    // The button's handler.
    void CameraZoomPressed();
    // Labels the button after the stored setting; an unknown value leaves the label unchanged.
    void SetZoomText();

    float ZoomLevelMode = 0.0f;           // the stored setting as the last press read it
    engine::Ref<GameEvent> Event;         // designer-set: raised after every press
    engine::Ref<engine::Text> ZoomXText;  // designer-set: the label
};

}  // namespace vexmoor
