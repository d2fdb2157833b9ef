#include "ui/ShopCoinsAnimation.h"

#include <algorithm>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace vexmoor {

namespace {

constexpr float LABEL_START_SCALE = 0.1f;

engine::Image& CoinImage(const engine::Ref<engine::RectTransform>& coin) {
    return engine::Ref<engine::Image>(coin->GetComponent<engine::Image>()).Checked();
}

}  // namespace

VEX_REGISTER(ShopCoinsAnimation) {
    type.Field("animationSpeed", &ShopCoinsAnimation::animationSpeed)
        .Field("finalPos", &ShopCoinsAnimation::finalPos)
        .Field("initPos", &ShopCoinsAnimation::initPos)
        .Field("rectTransforms", &ShopCoinsAnimation::rectTransforms)
        .Field("_CoinsText", &ShopCoinsAnimation::_CoinsText)
        .Method("RunAnimation", &ShopCoinsAnimation::RunAnimation)
        .Method("StartAnim", &ShopCoinsAnimation::StartAnim);
}

void ShopCoinsAnimation::RunAnimation(int coins) {
    // A reward arriving while the overlay is still active is ignored, label included.
    if (Owner().ActiveSelf()) return;
    Owner().SetActive(true);
    delay = 0.0f;
    counter = 0;
    _CoinsText->GetTransform().SetLocalScale({LABEL_START_SCALE, LABEL_START_SCALE, LABEL_START_SCALE});
    _CoinsText->text = "+" + std::to_string(coins);
    for (const engine::Ref<engine::RectTransform>& coin : rectTransforms) {
        // The previous run left the coin transparent and away from the start, so colour and
        // position are both restored.
        CoinImage(coin).color = engine::Color::White();
        coin->anchoredPosition = initPos;
        // The first coin launches with no delay, the second after one interval, the third after
        // two.
        Invoke("StartAnim", delay);
        delay += LAUNCH_INTERVAL;
    }
}

void ShopCoinsAnimation::StartAnim() {
    // Launches left over from a run cut short (the overlay switched off from outside and started
    // again) find every coin launched already.
    if (counter < 0 || counter >= static_cast<int>(rectTransforms.size())) return;
    // The scheduled call carries only a method name, so the counter decides which coin is
    // launched.
    const engine::Ref<engine::RectTransform> coin = rectTransforms[static_cast<std::size_t>(counter)];
    coin->Owner().SetActive(true);
    StartCoroutine(PositionAnimation(coin));
    ++counter;
}

engine::Coroutine ShopCoinsAnimation::PositionAnimation(engine::Ref<engine::RectTransform> coin) {
    StartCoroutine(FadeTo(coin));
    // Each step covers a fraction of what is left: from 300 away, a step of 0.1 moves 30, then 27.
    // The radius ends an approach that might never land exactly.
    while (engine::Vector2::Distance(coin->anchoredPosition, finalPos) > ARRIVAL_RADIUS) {
        const float step = std::min(1.0f, engine::Time::DeltaTime() * animationSpeed);
        coin->anchoredPosition += (finalPos - coin->anchoredPosition) * step;
        co_await engine::WaitForNextFrame{};
    }
}

engine::Coroutine ShopCoinsAnimation::FadeTo(engine::Ref<engine::RectTransform> coin) {
    float alpha = CoinImage(coin).color.a;
    while (alpha > 0.0f) {
        // The fade counts frames, not seconds, so its length varies with the frame rate.
        alpha -= FADE_PER_FRAME;
        CoinImage(coin).color = {1.0f, 1.0f, 1.0f, alpha};
        co_await engine::WaitForNextFrame{};
    }
    // Only the coin in the last slot may end the run; the empty test comes first because back() is
    // undefined on an empty vector.
    if (rectTransforms.empty() || rectTransforms.back() != coin) co_return;
    // The last coin is the last to fade: the overlay is ready for the next reward.
    for (const engine::Ref<engine::RectTransform>& each : rectTransforms) each->Owner().SetActive(false);
    Owner().SetActive(false);
}

}  // namespace vexmoor
