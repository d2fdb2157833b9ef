#include "engine/ui/Selectable.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

VEX_REGISTER(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

Selectable::State Selectable::CurrentState() const {
    // The order of tests sets the priority: not being interactable overrides pressed and hovered.
    if (!IsInteractable()) return State::Disabled;
    // A press dragged off the control shows it unpressed until the pointer comes back.
    if (pointer_.pressed && pointer_.hovered) return State::Pressed;
    if (pointer_.hovered) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor() const {
    switch (CurrentState()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    // Reached only if the state is none of the four listed values.
    return normalColor;
}

Graphic* Selectable::TargetGraphic() const {
    // An explicitly assigned graphic wins; otherwise the one found on this component's own object
    // is used, which may be null.
    if (Graphic* graphic = targetGraphic.Get()) return graphic;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.button != 0) return;
    // Recorded even while the control is not interactable; CurrentState hides it until interaction
    // is allowed again.
    pointer_.pressed = true;
    Refresh();
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.button != 0) return;
    pointer_.pressed = false;
    Refresh();
}

void Selectable::OnPointerEnter(const PointerEventData& /*eventData*/) {
    pointer_.hovered = true;
    Refresh();
}

void Selectable::OnPointerExit(const PointerEventData& /*eventData*/) {
    pointer_.hovered = false;
    Refresh();
}

void Selectable::OnEnable() {
    if (UiSystem* system = UiSystem::Current()) system->AddSelectable(*this);
    Refresh();
}

void Selectable::OnDisable() {
    // Clearing both flags keeps a control that is enabled again from starting out highlighted or
    // pressed by stale input.
    pointer_.hovered = false;
    pointer_.pressed = false;
    if (UiSystem* system = UiSystem::Current()) system->RemoveSelectable(*this);
    // A disabled control leaves its graphic as designed.
    if (Graphic* graphic = TargetGraphic()) graphic->tint = normalColor;
}

void Selectable::Refresh() {
    if (Graphic* graphic = TargetGraphic()) graphic->tint = StateColor();
}

}  // namespace engine
