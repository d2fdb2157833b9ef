#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class MyGameManager;

// The HUD's coin icon gives a short punch whenever the run's collected-coin count changes; counts
// that change while a punch runs are taken in without a second one.
class CoinAnimate : public engine::Component {
public:
    static constexpr float PUNCH_SCALE = 1.3f;
    static constexpr float PUNCH_SECONDS = 0.15f;

    void Awake() override;
    void Update() override;

    // Starts the punch unless one is running.
    void animate();

    engine::Ref<engine::GameObject> CoinImage;  // designer-set: the icon that is punched
    int coinsGet = 0;                           // the count last seen
    engine::Ref<MyGameManager> gameManager;
    std::uint64_t tweenId = 0;  // the running punch; 0 (never a tween's id) before the first
};

}  // namespace vexmoor
