#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between minValue and maxValue, set by pressing or dragging along the slider. The fill
// rectangle's far anchor and the handle's anchors follow the value.
//
// onValueChanged is called with the new value (a float) whenever it changes: an entry authored
// without an "argument" gets the value; an entry with one is called with its own argument, as in
// any other CallbackList (see InvokeWithValue).
class Slider : public Selectable, public BeginDragHandler, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;  // read directly; set through SetValue to clamp and notify
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value; may be none
    Ref<RectTransform> handleRect;  // placed at the value; may be none
    CallbackList onValueChanged;

    // The value clamped to the range (and rounded with wholeNumbers); calls onValueChanged when it
    // changed. Callable by name ("SetValue").
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

    void Refresh() override;

private:
    [[nodiscard]] float Fit(float raw) const;
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();
    bool Set(float newValue, bool notify);
};

}  // namespace engine
