#include "ui/ChooseBarrel.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

namespace {

VEX_REGISTER(ChooseBarrel) {
    type.Field("Barrels", &ChooseBarrel::Barrels)
        .Field("textBehind", &ChooseBarrel::textBehind)
        .Field("coins", &ChooseBarrel::coins)
        .Field("BottomPanel", &ChooseBarrel::BottomPanel)
        .Field("_TotalCoins", &ChooseBarrel::_TotalCoins)
        .Field("TotalCoinsText", &ChooseBarrel::TotalCoinsText)
        .Method("BarrelClicked", &ChooseBarrel::BarrelClicked);
}

constexpr engine::Vector3 PICKED_SCALE{ChooseBarrel::PICK_SCALE, ChooseBarrel::PICK_SCALE, 1.0f};
constexpr float REVEAL_AFTER_SPIN = 0.1f;
constexpr float REVEAL_SCALE_SECONDS = 0.2f;
constexpr float OTHER_SPIN_DEGREES = 360.0f;
constexpr float OTHER_SPIN_SECONDS = 1.0f;
// Exceeds OTHER_SPIN_SECONDS by 0.1 s, so the other barrels finish turning before their rewards
// appear.
constexpr float OTHERS_REVEAL_DELAY = 1.1f;
constexpr float TOTAL_DELAY = 0.5f;

}  // namespace

void ChooseBarrel::Start() {
    // A reward per label; a shorter list from the designer would leave labels without one.
    if (coins.size() < textBehind.size()) coins.resize(textBehind.size());
    for (std::size_t i = 0; i < textBehind.size(); ++i) {
        coins[i] = values[engine::Random::Shared().Range(0, REWARD_TABLE_SIZE - 1)];
        textBehind[i]->SetText("+" + std::to_string(coins[i]));
    }
}

void ChooseBarrel::BarrelClicked(int b) {
    if (IsAnyClicked) return;
    // All three lists are checked because b indexes Barrels and coins here and textBehind later in
    // Foo. A rejected index leaves IsAnyClicked false, so a later valid pick still counts.
    if (b < 0 || static_cast<std::size_t>(b) >= Barrels.size() || static_cast<std::size_t>(b) >= textBehind.size() ||
        static_cast<std::size_t>(b) >= coins.size()) {
        engine::Log::Error("UI", "ChooseBarrel: no barrel " + std::to_string(b) + " on '" + Name() + "'");
        return;
    }
    IsAnyClicked = true;
    const float spinSeconds = engine::Random::Shared().Range(PICK_SPIN_MIN_SECONDS, PICK_SPIN_MAX_SECONDS);
    engine::GameObject& barrel = Barrels[b].Checked();
    engine::Tween::Scale(barrel, PICKED_SCALE, PICK_SCALE_SECONDS).SetEase(engine::Ease::Linear).SetIgnoreTimeScale();
    engine::Tween::RotateAround(barrel, engine::Vector3::Up(), PICK_SPIN_DEGREES, spinSeconds)
        .SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale();
    // Applied before Foo starts, so the total already includes this reward when the payout panel
    // is activated.
    _TotalCoins->ApplyChange(coins[b]);
    StartCoroutine(Foo(b, spinSeconds));
}

// Goes through the label's parent and throws for an index past the labels or a label without a
// parent, so callers need no null check.
engine::GameObject& ChooseBarrel::RewardHolder(std::size_t index) const {
    if (index >= textBehind.size()) engine::ThrowNullReference("reward label " + std::to_string(index));
    engine::Transform* parent = textBehind[index]->GetTransform().Parent();
    if (parent == nullptr) engine::ThrowNullReference("parent of reward label " + std::to_string(index));
    return parent->Owner();
}

engine::Coroutine ChooseBarrel::Foo(int b, float rand) {
    const auto picked = static_cast<std::size_t>(b);
    // With a spin of 1.5 s this waits 1.6 s; the other rewards follow about 2.7 s after the pick
    // and the total at about 3.2 s.
    co_await engine::WaitForSecondsRealtime(rand + REVEAL_AFTER_SPIN);

    engine::GameObject& pickedReward = RewardHolder(picked);
    pickedReward.SetActive(true);
    engine::Tween::Scale(pickedReward, PICKED_SCALE, REVEAL_SCALE_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale();
    for (std::size_t i = 0; i < Barrels.size(); ++i) {
        if (i == picked) continue;
        engine::Tween::RotateAround(Barrels[i].Checked(), engine::Vector3::Up(), OTHER_SPIN_DEGREES, OTHER_SPIN_SECONDS)
            .SetEase(engine::Ease::Linear)
            .SetIgnoreTimeScale();
    }
    co_await engine::WaitForSecondsRealtime(OTHERS_REVEAL_DELAY);

    // Runs over the labels, not the barrels, so RewardHolder's index stays in range when the lists
    // differ in length.
    for (std::size_t i = 0; i < textBehind.size(); ++i)
        if (i != picked) RewardHolder(i).SetActive(true);
    co_await engine::WaitForSecondsRealtime(TOTAL_DELAY);

    TotalCoinsText->SetText(std::to_string(_TotalCoins->Value));
    BottomPanel->SetActive(true);
}

}  // namespace vexmoor
