#pragma once

#include <array>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// A 2D affine map, p' = (a x + c y + tx, b x + d y + ty): the columns (a, b) and (c, d) are where
// the unit x and y vectors go.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] static constexpr Affine2 Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    [[nodiscard]] static constexpr Affine2 Scale(float s) { return {s, 0, 0, s, 0, 0}; }

    [[nodiscard]] constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The inverse map; nullopt when the map squashes the plane (an element scaled to zero).
    [[nodiscard]] std::optional<Affine2> Inverse() const;

    // outer * inner: first inner, then outer.
    [[nodiscard]] friend constexpr Affine2 operator*(const Affine2& outer, const Affine2& inner) {
        return {outer.a * inner.a + outer.c * inner.b,
                outer.b * inner.a + outer.d * inner.b,
                outer.a * inner.c + outer.c * inner.d,
                outer.b * inner.c + outer.d * inner.d,
                outer.a * inner.tx + outer.c * inner.ty + outer.tx,
                outer.b * inner.tx + outer.d * inner.ty + outer.ty};
    }
};

// Where an interface element lies this frame. Element space is the element's own: canvas units
// (reference-resolution pixels), y up, origin at the element's pivot.
struct ElementLayout {
    Affine2 toScreen;                // element space -> screen pixels (origin bottom-left)
    Rect rect;                       // the element's rectangle in element space
    float pixelScale = 1.0f;         // screen pixels per canvas unit (the canvas scale factor)
    const Canvas* canvas = nullptr;  // the root canvas the element is drawn on

    // The rectangle's corners on screen: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector2, 4> ScreenCorners() const;
    // The smallest screen rectangle holding the corners (the element itself when not rotated).
    [[nodiscard]] Rect ScreenBounds() const;
    // A screen point in element space; nullopt when the element is squashed to nothing.
    [[nodiscard]] std::optional<Vector2> ScreenToLocal(Vector2 screenPoint) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;
};

// The layout of `object` through its parents, from the outermost Canvas above it (itself
// included) down; nullopt when no Canvas is above it. Every object below the canvas is an
// interface element: its RectTransform places it in its parent's rectangle (an object without one
// fills its parent), and its Transform's local position, rotation and scale then move, turn and
// scale it about its pivot (what tweens of interface objects animate). The rotation is seen from
// the front: a turn about the up axis narrows the element.
[[nodiscard]] std::optional<ElementLayout> ComputeLayout(const GameObject& object);

// The layout of `child` inside a parent laid out as `parent`.
[[nodiscard]] ElementLayout ComputeChildLayout(const ElementLayout& parent, const GameObject& child);

}  // namespace engine
