#include "ui/HoverAnimation.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

VEX_REGISTER(HoverAnimation) {
    type.Field("maxScale", &HoverAnimation::maxScale)
        .Field("defaultScale", &HoverAnimation::defaultScale)
        .Field("animateOnClick", &HoverAnimation::animateOnClick)
        .Field("animateOnHover", &HoverAnimation::animateOnHover)
        .Method("IncreaseSize", &HoverAnimation::IncreaseSize)
        .Method("DecreaseSize", &HoverAnimation::DecreaseSize);
}

void HoverAnimation::OnEnable() {
    // Brings a button that was disabled while grown back to its resting size.
    DecreaseSize();
}

void HoverAnimation::OnPointerEnter(const engine::PointerEventData& /*eventData*/) {
    if (animateOnHover) IncreaseSize();
}

void HoverAnimation::OnPointerExit(const engine::PointerEventData& /*eventData*/) {
    if (animateOnHover) DecreaseSize();
}

void HoverAnimation::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    if (animateOnClick) StartCoroutine(clickEffect());
}

void HoverAnimation::IncreaseSize() {
    finalScale = {maxScale, maxScale, maxScale};
    // The duration is fixed when the tween starts: at 0.02 s per frame it is 0.1 s, even if later
    // frames take longer.
    engine::Tween::Scale(Owner(), finalScale, PULSE_FRAMES * engine::Time::DeltaTime()).SetEase(engine::Ease::Linear);
}

void HoverAnimation::DecreaseSize() {
    initialScale = {defaultScale, defaultScale, defaultScale};
    engine::Tween::Scale(Owner(), initialScale, PULSE_FRAMES * engine::Time::DeltaTime()).SetEase(engine::Ease::Linear);
}

engine::Coroutine HoverAnimation::clickEffect() {
    // The grow must start before the wait, or the loop could find nothing running and shrink at
    // once.
    IncreaseSize();
    while (engine::Tween::IsTweening(Owner())) co_await engine::WaitForNextFrame{};
    DecreaseSize();
}

}  // namespace vexmoor
