#include "levelobjects/PositionLerpAnimation.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

VEX_REGISTER(PositionLerpAnimation) {
    type.Field("initialPos", &PositionLerpAnimation::initialPos)
        .Field("finalPos", &PositionLerpAnimation::finalPos)
        .Field("animationSpeed", &PositionLerpAnimation::animationSpeed)
        .Field("topbottomAnim", &PositionLerpAnimation::topbottomAnim);
}

void PositionLerpAnimation::OnEnable() {
    rectTransform = GetComponent<engine::RectTransform>();
    if (topbottomAnim) initialPos.y = std::fabs(initialPos.y);
    engine::RectTransform& rect = *rectTransform;
    rect.anchoredPosition = initialPos;

    // Shown again before the last slide ended: the new slide alone moves the element.
    engine::Tween::Cancel(slide);
    // The slide starts from wherever the element is when its delay runs out, as a move would.
    auto from = std::make_shared<std::optional<engine::Vector2>>();
    const engine::Vector2 to = finalPos;
    engine::Ref<engine::RectTransform> target = rectTransform;
    slide = engine::Tween::Value(
                Owner(), 0.0f, 1.0f, animationSpeed * SECONDS_PER_SPEED,
                [from, to, target](float t) {
                    engine::RectTransform* moved = target.Get();
                    if (moved == nullptr) return;
                    if (!from->has_value()) *from = moved->anchoredPosition;
                    const engine::Vector2 start = **from;
                    moved->anchoredPosition = {start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t};
                })
                .SetDelay(2.0f * engine::Time::DeltaTime())
                .Id();
}

}  // namespace vexmoor
