#include "online/FreeCoinsDaily.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "online/DeviceClock.h"
#include "progress/GameData.h"

namespace vexmoor {

VEX_REGISTER(FreeCoinsDaily) {
    type.Field("coinsToday", &FreeCoinsDaily::coinsToday)
        .Field("shopCoinAnim", &FreeCoinsDaily::shopCoinAnim)
        .Method("OnButtonPressed", &FreeCoinsDaily::OnButtonPressed)
        .Method("destroy", &FreeCoinsDaily::destroy);
}

void FreeCoinsDaily::Awake() {
    coinsToday->text = std::to_string(GetDailyReward());
    TodayDate = DeviceClock::TwoDigitDay();
    const std::optional<std::string>& claimed = GameData::GetInstance()._Date();
    if (claimed && *claimed == TodayDate) engine::GameObject::Destroy(Owner());
}

int FreeCoinsDaily::GetDailyReward() const {
    return RewardForDay(DeviceClock::DayOfMonth());
}

int FreeCoinsDaily::RewardForDay(int day) {
    if (day % 5 == 0) return 250;
    if (day % 4 == 0) return 200;
    if (day % 3 == 0) return 150;
    return 50;
}

void FreeCoinsDaily::OnButtonPressed() {
    GameData& data = GameData::GetInstance();
    // The button stays pressable while the offer shrinks; the stored claim day is what says that
    // today's coins are gone, so a second press cannot pay them twice.
    if (data._Date() && *data._Date() == TodayDate) return;
    data._Date(TodayDate);
    const int reward = GetDailyReward();
    data._Coins(data._Coins() + reward);
    shopCoinAnim->RunAnimation(reward);
    engine::Tween::Scale(Owner(), engine::Vector3::Zero(), SHRINK_SECONDS).SetEase(engine::Ease::Linear);
    Invoke("destroy", SHRINK_SECONDS);
}

void FreeCoinsDaily::destroy() {
    engine::GameObject::Destroy(Owner());
}

}  // namespace vexmoor
