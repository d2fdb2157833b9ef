#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// A screen button that reports whether it is held.
class MyBtn : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    bool buttonPressed = false;  // between pointer down and pointer up on this button
};

}  // namespace vexmoor
