#include "engine/ui/RectTransform.h"

#include "engine/assets/TypeBuilder.h"
#include "src/ui/UiLayout.h"

namespace engine {

VEX_REGISTER(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::GetRect() const {
    if (const std::optional<ElementLayout> layout = ComputeLayout(Owner())) return layout->rect;
    // Without a canvas there is no parent size to stretch against, so sizeDelta alone is the size,
    // placed around the pivot.
    return {-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
}

Rect RectTransform::GetScreenRect() const {
    if (const std::optional<ElementLayout> layout = ComputeLayout(Owner())) return layout->ScreenBounds();
    return {};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    if (const std::optional<ElementLayout> layout = ComputeLayout(Owner())) return layout->ScreenCorners();
    return {};
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
    if (const std::optional<ElementLayout> layout = ComputeLayout(Owner())) return layout->ScreenToLocal(screenPoint);
    return std::nullopt;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const std::optional<ElementLayout> layout = ComputeLayout(Owner());
    return layout.has_value() && layout->ContainsScreenPoint(screenPoint);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // Stays zero with no parent or no parent layout, which makes sizeDelta equal to size.
    float parentSize = 0.0f;
    if (const Transform* parent = GetTransform().Parent())
        if (const std::optional<ElementLayout> layout = ComputeLayout(parent->Owner()))
            parentSize = layout->rect.Size()[i];
    // Solves the size formula of ComputeChildLayout for sizeDelta: with a parent of 800, anchors
    // 0.25 and 0.75 and a wanted size of 500, it stores 500 - 400 = 100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

}  // namespace engine
