#include "engine/ui/Slider.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ValueCallback.h"
#include "src/ui/UiLayout.h"

namespace engine {

namespace {

bool IsHorizontal(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool IsReversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

VEX_REGISTER(Slider) {
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::Fit(float raw) const {
    // The bounds may be given in either order, so they are sorted before clamping.
    const float low = Mathf::Min(minValue, maxValue);
    const float high = Mathf::Max(minValue, maxValue);
    float fitted = Mathf::Clamp(raw, low, high);
    if (wholeNumbers) fitted = static_cast<float>(Mathf::RoundToInt(fitted));
    return fitted;
}

bool Slider::Set(float newValue, bool notify) {
    const float fitted = Fit(newValue);
    // Compares after fitting, so pushing further past an end that is already reached raises no
    // event.
    const bool changed = fitted != value;
    value = fitted;
    // Runs before the callback, so listeners find the fill and handle already in place.
    UpdateVisuals();
    if (changed && notify) InvokeWithValue(onValueChanged, MethodArgument(value));
    return changed;
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

float Slider::NormalizedValue() const {
    // With equal ends there is no span to divide by, so the slider counts as being at its start.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float normalized) {
    // Also works for a range that runs down: from 10 to 0, a position of 0.25 gives 7.5.
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(normalized));
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The value runs along the area the handle (or the fill) moves in: its parent's rectangle.
    const GameObject* area = &Owner();
    if (RectTransform* handle = handleRect.Get()) {
        if (const Transform* parent = handle->GetTransform().Parent()) area = &parent->Owner();
    } else if (RectTransform* fill = fillRect.Get()) {
        if (const Transform* parent = fill->GetTransform().Parent()) area = &parent->Owner();
    }
    const std::optional<ElementLayout> layout = ComputeLayout(*area);
    // Without a canvas, an invertible transform or a positive length, the pointer has no
    // meaningful position and the value stays as it is.
    if (!layout) return;
    const std::optional<Vector2> local = layout->ScreenToLocal(screenPoint);
    if (!local) return;
    const int axis = IsHorizontal(direction) ? 0 : 1;
    const float length = layout->rect.Size()[axis];
    if (!(length > 0.0f)) return;
    // Local coordinates are relative to the pivot, so Min is subtracted first. For a 200 wide area
    // with a centred pivot, x = -50 gives (-50 + 100) / 200 = 0.25, or 0.75 when reversed.
    // Clamping holds the value at an end while a drag goes beyond it.
    float t = Mathf::Clamp01(((*local)[axis] - layout->rect.Min()[axis]) / length);
    if (IsReversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const int axis = IsHorizontal(direction) ? 0 : 1;
    const bool reversed = IsReversed(direction);
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // At t = 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed. Only the
        // sliding axis is touched.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = reversed ? 1.0f - t : t;
        // Equal anchors give no stretch, so the handle's size on this axis comes from its
        // sizeDelta alone.
        handle->anchorMax[axis] = handle->anchorMin[axis];
    }
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    // The base class records the press first, even if the value may not change.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != 0 || !IsInteractable()) return;
    SetFromPointer(eventData.position);
}

void Slider::OnBeginDrag(const PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    SetFromPointer(eventData.position);
}

void Slider::Refresh() {
    Selectable::Refresh();
    // A value written directly (by code or in the scene) is brought into range quietly.
    value = Fit(value);
    UpdateVisuals();
}

}  // namespace engine
