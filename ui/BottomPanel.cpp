#include "ui/BottomPanel.h"

#include "engine/assets/TypeBuilder.h"
#include "progress/GameData.h"

namespace vexmoor {

VEX_REGISTER(BottomPanel) {
    type.Field("WatchAd", &BottomPanel::WatchAd)
        .Field("Counter", &BottomPanel::Counter)
        .Field("_TotalCoins", &BottomPanel::_TotalCoins)
        .Method("WatchAdForCoins", &BottomPanel::WatchAdForCoins)
        .Method("RewardedWatchedForCoins", &BottomPanel::RewardedWatchedForCoins);
}

void BottomPanel::Start() {
    Admob = AdmobScript::Instance;
    PayTotal();
    // A scene without an ad service keeps the offer and the countdown; pressing the offer then
    // only takes it away.
    if (AdmobScript* ads = Admob.Get(); ads != nullptr && !ads->IsRewardedAdAvailable()) {
        WatchAd->SetActive(false);
        Counter->SetActive(false);
    }
}

void BottomPanel::WatchAdForCoins() {
    if (AdmobScript* ads = Admob.Get()) ads->ShowRewardedAd();
    WatchAd->SetActive(false);
}

void BottomPanel::RewardedWatchedForCoins() {
    PayTotal();
}

void BottomPanel::PayTotal() {
    GameData& data = GameData::GetInstance();
    data._Coins(data._Coins() + _TotalCoins->Value);  // the setter saves
}

}  // namespace vexmoor
