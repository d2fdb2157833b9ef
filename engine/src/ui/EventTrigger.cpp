#include "engine/ui/EventTrigger.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(EventTrigger) {
    type.Field("pointerDown", &EventTrigger::pointerDown).Field("pointerUp", &EventTrigger::pointerUp);
}

void EventTrigger::OnPointerDown(const PointerEventData&) {
    pointerDown.Invoke();
}

void EventTrigger::OnPointerUp(const PointerEventData&) {
    pointerUp.Invoke();
}

}  // namespace engine
