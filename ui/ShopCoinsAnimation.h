#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The coin fly-in shown for a coin reward: a label "+N" and a row of coin images launched one
// after the other from initPos towards finalPos, each fading out as it flies. The overlay's own
// object is inactive while idle; it switches itself off again once the last coin has faded.
class ShopCoinsAnimation : public engine::Component {
public:
    static constexpr float LAUNCH_INTERVAL = 0.1f;  // seconds of game time between two coins
    static constexpr float ARRIVAL_RADIUS = 50.0f;  // pixels from finalPos at which a coin stops moving
    static constexpr float FADE_PER_FRAME = 0.05f;  // alpha lost per frame, whatever the frame rate

    float animationSpeed = 7.0f;                 // approach rate of the coins, per second
    engine::Vector2 finalPos{-1211.0f, 300.0f};  // anchored target of every coin (authored layout)
    float delay = 0.2f;                          // launch time of the next coin being scheduled
    int counter = 0;                             // index of the next coin to launch
    engine::Vector2 initPos{0.0f, 70.0f};        // anchored start of every coin (authored layout)
    std::vector<engine::Ref<engine::RectTransform>>
        rectTransforms;                    // designer-set: coins in launch order, each with an Image
    engine::Ref<engine::Text> _CoinsText;  // designer-set: the reward label

    // Plays the fly-in for a reward of `coins`; ignored while one is running (the overlay is active).
    void RunAnimation(int coins);
    // Scheduled once per coin: launches coin `counter`.
    void StartAnim();

    // Flies `coin` towards finalPos until it is within ARRIVAL_RADIUS, fading it alongside.
    engine::Coroutine PositionAnimation(engine::Ref<engine::RectTransform> coin);
    // Fades `coin`'s image out; after the last coin of the list, hides the coins and the overlay.
    engine::Coroutine FadeTo(engine::Ref<engine::RectTransform> coin);
};

}  // namespace vexmoor
