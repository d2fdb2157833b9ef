#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// The menu player's turntable: the model spins slowly about the vertical axis through its Stand,
// and while the drag area is held a finger (or the mouse, which the input system turns into a
// touch) turns it by hand, 15 degrees per pixel-second of horizontal movement.
//
// The drag area is an interface element; whatever handles its pointer down and up calls
// PointerDown and PointerUp (registered). Placed on an interface element itself, the component
// takes that element's own presses.
class RotateSkeletonCharacter : public engine::Component,
                                public engine::PointerDownHandler,
                                public engine::PointerUpHandler {
public:
    // Degrees turned per pixel of finger movement per second of frame time.
    static constexpr float DRAG_DEGREES_PER_PIXEL_SECOND = 15.0f;

    // Late in every frame: the idle spin, or the drag while the area is held and a finger is down.
    void LateUpdate() override;

    // Pointer handlers of the drag area: held between the two.
    void PointerDown();
    void PointerUp();
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    // --- designer-set
    engine::Ref<engine::GameObject> Stand;  // the turntable: the model turns about its position
    int rotateSpeed = 0;                    // idle spin, degrees per second of scaled time

    // --- set by code
    float _startingPosition = 0.0f;           // the finger's horizontal position last frame, pixels
    bool IsSkeletonCharacterPressed = false;  // the drag area is held
};

}  // namespace vexmoor
