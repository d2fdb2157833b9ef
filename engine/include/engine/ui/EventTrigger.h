#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Pointer presses on an interface element turned into authored calls, for elements that are not
// buttons: a drag area that tells a component when a finger holds it and when it lets go. Needs a
// raycast target on its object or below it (an Image). Authored like a button's click:
//   "pointerDown": {"calls": [{"target": {"$ref": "MenuPlayer", "component": "Spinner"}, "method": "Hold"}]}
// The press is routed as PointerHandler.h says: down when a pointer lands on the element, up when
// that pointer is released, wherever it is then.
class EventTrigger : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    CallbackList pointerDown;
    CallbackList pointerUp;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
};

}  // namespace engine
