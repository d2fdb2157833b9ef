#pragma once

#include <array>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of an interface element inside its parent's rectangle, in canvas units.
//
// The anchors are fractions of the parent's rectangle (0 left/bottom, 1 right/top). The element's
// size is the stretch between its anchors plus sizeDelta; its pivot (a fraction of its own
// rectangle) sits at the point between the anchors given by the pivot, moved by anchoredPosition.
// With both anchors at one point, sizeDelta is simply the size and anchoredPosition the pivot's
// offset from that point. An object without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The element's rectangle in its own space (origin at the pivot), in canvas units. It depends
    // on the parents, so it is computed through them up to the canvas; outside a canvas the
    // anchors stretch over nothing and the size is sizeDelta.
    [[nodiscard]] Rect GetRect() const;
    [[nodiscard]] Vector2 Size() const { return GetRect().Size(); }
    // Where the element is on screen this frame, in pixels from the bottom-left corner (the
    // bounds of its corners when it is turned); all zero outside a canvas.
    [[nodiscard]] Rect GetScreenRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels; all zero outside a canvas.
    [[nodiscard]] std::array<Vector2, 4> GetScreenCorners() const;
    // A screen point in the element's own space (canvas units from the pivot); nullopt outside a
    // canvas or when the element is scaled to nothing.
    [[nodiscard]] std::optional<Vector2> ScreenPointToLocal(Vector2 screenPoint) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;

    // Makes the element `size` canvas units long along `axis`, whatever its anchors stretch over.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
};

}  // namespace engine
