#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Pointer events for components. A component derives from Component and from the handlers of the
// events it wants; the interface system calls them on enabled components of active objects,
// through the null-reference boundary (an error is logged and the next handler still runs).
//
// Routing, for a pointer over the top-most raycast target T (see UiSystem):
// - Enter / Exit go to T and each of its ancestors as the pointer comes onto or leaves them (a
//   finger enters when it lands and leaves when it is lifted; the mouse enters as it moves).
// - Down goes to the nearest object from T upwards that has a down handler; that object (or,
//   without one, the nearest with a click handler) takes the press. Up goes to it when the
//   pointer is released, and Click too if the pointer is released over the same handler and the
//   press did not turn into a drag elsewhere.
// - BeginDrag / Drag / EndDrag go to the nearest object from T upwards that has a drag handler,
//   once the pointer has moved UiSystem::DRAG_THRESHOLD pixels from where it was pressed.
// Every handler on the receiving object gets the event, in component order.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

// Called every frame the pointer moves while dragging.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// The hit-test filter: an enabled component implementing it on a raycast target's object, or on
// any of its ancestors up to the canvas, may refuse a hit at a screen point; the pointer then
// goes to whatever lies below.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    [[nodiscard]] virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

}  // namespace engine
