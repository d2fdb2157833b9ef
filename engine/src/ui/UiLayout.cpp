#include "src/ui/UiLayout.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Affine2> Affine2::Inverse() const {
    const float det = a * d - b * c;
    // Relative to the map's size: a turn of 90 degrees about the up axis leaves float noise.
    const float size = std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d);
    // Fails for maps squashed flat, such as an element seen edge-on or scaled to zero. A uniform
    // scale of 0.0001 still passes: its determinant is 1e-8, while the limit is only 4e-14.
    if (!(std::fabs(det) > 1e-6f * size * size)) return std::nullopt;
    const float inv = 1.0f / det;
    Affine2 result{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
    // The inverse offset is the original offset sent through the inverted axes and negated, so a
    // and d must be computed before it.
    result.tx = -(result.a * tx + result.c * ty);
    result.ty = -(result.b * tx + result.d * ty);
    return result;
}

std::array<Vector2, 4> ElementLayout::ScreenCorners() const {
    return {toScreen.Apply({rect.XMin(), rect.YMin()}), toScreen.Apply({rect.XMin(), rect.YMax()}),
            toScreen.Apply({rect.XMax(), rect.YMax()}), toScreen.Apply({rect.XMax(), rect.YMin()})};
}

Rect ElementLayout::ScreenBounds() const {
    const std::array<Vector2, 4> corners = ScreenCorners();
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    // All four corners are needed because rotation can make any of them the extreme one; the
    // result is the axis-aligned box around them.
    for (const Vector2& corner : corners) {
        min = Vector2::Min(min, corner);
        max = Vector2::Max(max, corner);
    }
    return Rect::MinMax(min, max);
}

std::optional<Vector2> ElementLayout::ScreenToLocal(Vector2 screenPoint) const {
    const std::optional<Affine2> inverse = toScreen.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(screenPoint);
}

bool ElementLayout::ContainsScreenPoint(Vector2 screenPoint) const {
    const std::optional<Vector2> local = ScreenToLocal(screenPoint);
    return local.has_value() && rect.Contains(*local);
}

std::optional<ElementLayout> ComputeLayout(const GameObject& object) {
    // The chain from the object up to the outermost canvas; inner canvases are plain elements.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    std::size_t rootIndex = 0;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        chain.push_back(&t->Owner());
        if (const Canvas* canvas = t->Owner().GetComponent<Canvas>()) {
            // Overwritten by each canvas higher up, so the last one found, the outermost, remains.
            root = canvas;
            rootIndex = chain.size() - 1;
        }
    }
    if (root == nullptr) return std::nullopt;
    ElementLayout layout = root->RootLayout();
    // Goes from just below the root down to index 0, the object itself. If the object is the root
    // canvas, the loop does not run. The test before the decrement keeps the unsigned index from
    // wrapping.
    for (std::size_t i = rootIndex; i-- > 0;) layout = ComputeChildLayout(layout, *chain[i]);
    return layout;
}

ElementLayout ComputeChildLayout(const ElementLayout& parent, const GameObject& child) {
    // These defaults make a child without a RectTransform cover its parent's whole rectangle.
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    if (const RectTransform* rect = child.GetComponent<RectTransform>()) {
        anchorMin = rect->anchorMin;
        anchorMax = rect->anchorMax;
        pivot = rect->pivot;
        anchoredPosition = rect->anchoredPosition;
        sizeDelta = rect->sizeDelta;
    }
    const Vector2 parentSize = parent.rect.Size();
    const Vector2 stretch = anchorMax - anchorMin;
    // For a parent width of 800, anchors 0.25 and 0.75 and a sizeDelta of -20, the width is 400 -
    // 20 = 380.
    const Vector2 size = Vector2::Scale(parentSize, stretch) + sizeDelta;
    const Vector2 anchorPoint =
        parent.rect.Min() + Vector2::Scale(parentSize, anchorMin + Vector2::Scale(stretch, pivot));

    const Transform& transform = child.GetTransform();
    const Vector3 localPosition = transform.LocalPosition();
    const Vector3 scale = transform.LocalScale();
    // The scaled axes are rotated in 3D and their z is dropped below, so a 60 degree turn about
    // the up axis halves the apparent width.
    const Vector3 xAxis = transform.LocalRotation() * Vector3{scale.x, 0.0f, 0.0f};
    const Vector3 yAxis = transform.LocalRotation() * Vector3{0.0f, scale.y, 0.0f};
    const Vector2 pivotPosition = anchorPoint + anchoredPosition + Vector2{localPosition.x, localPosition.y};
    const Affine2 local{xAxis.x, xAxis.y, yAxis.x, yAxis.y, pivotPosition.x, pivotPosition.y};

    ElementLayout layout;
    // The local map applies first, then the parent's; swapping the factors would misplace rotated
    // or scaled children.
    layout.toScreen = parent.toScreen * local;
    // The origin of local space is the pivot: a width of 380 with pivot 0.5 runs from -190 to 190.
    layout.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    layout.pixelScale = parent.pixelScale;
    layout.canvas = parent.canvas;
    return layout;
}

}  // namespace engine
