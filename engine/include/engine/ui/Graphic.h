#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

struct ElementLayout;
class UiGeometry;

// Something an interface element draws (Image, Text). It is drawn while enabled and active below a
// Canvas, and, as a raycast target, it takes pointer presses on its rectangle: the top-most
// raycast target under a pointer receives the pointer's events (see UiSystem).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // takes pointer events (and hides what lies below from them)

    // Multiplies `color` when drawn. Not designer-set: a Button or another selectable that uses this
    // graphic shows its state (highlighted, pressed, disabled) through it, so that game code can
    // keep setting `color` freely.
    Color tint = Color::White();

    [[nodiscard]] Color DrawColor() const { return color * tint; }

    // Appends this graphic's quads, for the element laid out as `layout`.
    virtual void Populate(UiGeometry& geometry, const ElementLayout& layout) const = 0;
    // Whether a screen point is on this graphic; its rectangle by default.
    [[nodiscard]] virtual bool HitTest(Vector2 screenPoint, const ElementLayout& layout) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
