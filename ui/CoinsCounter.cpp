#include "ui/CoinsCounter.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(CoinsCounter) {}

void CoinsCounter::Awake() {
    coinText = GetComponent<engine::Text>();
    _GamDataInstance = &GameData::GetInstance();
    coins = _GamDataInstance->_Coins();
    Show();
}

void CoinsCounter::OnEnable() {
    coins = _GamDataInstance->_Coins();
    Show();
}

void CoinsCounter::Update() {
    const int balance = _GamDataInstance->_Coins();
    if (coins != balance) {
        isRunning = true;
        // Real time: the payout lands while the finish has the game stopped.
        tParam += engine::Time::UnscaledDeltaTime() * speed;
        const float between = engine::Mathf::Lerp(static_cast<float>(coins), static_cast<float>(balance), tParam);
        // Rounding away from the shown value makes every frame move by at least one coin.
        coins = balance > coins ? engine::Mathf::CeilToInt(between) : engine::Mathf::FloorToInt(between);
        Show();
    } else if (isRunning) {
        isRunning = false;
        tParam = 0.0f;
        _GamDataInstance->_Coins(coins);  // the setter saves the record
    }
}

void CoinsCounter::Show() {
    coinText->SetText(std::to_string(coins));
}

}  // namespace vexmoor
