#include "engine/ui/Button.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(Button) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.button != 0) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
