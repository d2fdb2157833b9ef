#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

// One pointer (a finger, or the mouse) as the interface system follows it. Handlers get it for
// the length of the call; it lives on while the pointer does (until the frame after a finger is
// lifted), so a component may keep its pointerId and read UiSystem::Pointer(id) in later frames.
struct PointerEventData {
    static constexpr int MOUSE_POINTER_ID = -1;

    int pointerId = 0;      // the finger's id; MOUSE_POINTER_ID for the mouse
    int button = 0;         // 0 left (fingers press as the left button)
    Vector2 position;       // screen pixels from the bottom-left corner
    Vector2 delta;          // pixels moved since the frame before
    Vector2 pressPosition;  // where the current (or last) press began
    bool dragging = false;  // moved further than the drag threshold while pressed, with a drag handler
    // The press may still end in a click: cleared when the press is handed over to a drag handler
    // on another object (a scroll area taking a drag that began on one of its buttons).
    bool eligibleForClick = false;

    Ref<GameObject> pointerEnter;     // the top-most raycast target under the pointer; none: nothing
    Ref<GameObject> pointerPress;     // the object that took the press (first down/click handler upwards)
    Ref<GameObject> rawPointerPress;  // the raycast target that was pressed
    Ref<GameObject> pointerDrag;      // the object that takes the drag (first drag handler upwards)
};

}  // namespace engine
