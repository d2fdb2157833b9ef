#include "levelobjects/CoinAnimate.h"

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

VEX_REGISTER(CoinAnimate) {
    type.Field("CoinImage", &CoinAnimate::CoinImage).Method("animate", &CoinAnimate::animate);
}

void CoinAnimate::Awake() {
    gameManager = MyGameManager::GetInstance();
}

void CoinAnimate::Update() {
    const int collected = gameManager->GetCollectedCoins();
    if (collected == coinsGet) return;
    animate();
    coinsGet = collected;
}

void CoinAnimate::animate() {
    if (engine::Tween::IsTweening(tweenId)) return;
    tweenId = engine::Tween::Scale(*CoinImage, {PUNCH_SCALE, PUNCH_SCALE, PUNCH_SCALE}, PUNCH_SECONDS)
                  .SetEase(engine::Ease::Punch)
                  .Id();
}

}  // namespace vexmoor
