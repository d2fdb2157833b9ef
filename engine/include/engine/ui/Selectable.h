#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// The shared part of the interactive controls (Button, Slider, InputField): the interactable
// switch and a colour tint of the target graphic that shows the control's state. The tint goes
// through Graphic::tint, so the graphic's own colour stays the game's to set; the interface system
// applies it after each frame's pointer events (Refresh).
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the first Graphic on this object
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and enabled on an active object.
    [[nodiscard]] bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    [[nodiscard]] bool IsHovered() const { return pointer_.hovered; }
    [[nodiscard]] bool IsPressed() const { return pointer_.pressed; }
    [[nodiscard]] State CurrentState() const;
    [[nodiscard]] Color StateColor() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

    // Brings the visuals in line with the state: the tint here, more in derived controls.
    virtual void Refresh();

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    [[nodiscard]] Graphic* TargetGraphic() const;

private:
    // Where the pointers are; a copy starts untouched.
    struct PointerState {
        bool hovered = false;
        bool pressed = false;
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
    };
    PointerState pointer_;
};

}  // namespace engine
