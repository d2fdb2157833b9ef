#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A stone launcher: on its first frame, and at every CreateStone, a copy of `ThrowingStone` appears
// as the launcher's child at `Position` and throws itself (StoneBehaviour). Stones thrown before are
// left alone. With `ThrowEvery` set the launcher also throws on its own, every that many seconds of
// game time.
class ThrowingStones : public engine::Component {
public:
    void Start() override;

    // One more stone (called from the scene: an event's response, a button, a scheduled call).
    void CreateStone();

    // --- designer-set
    engine::Ref<engine::GameObject> ThrowingStone;  // the stone: a body with StoneBehaviour
    engine::Ref<engine::GameObject> Position;       // where stones appear
    float ThrowEvery = 0.0f;  // s between throws of its own; 0: only at the first frame and when called

    engine::Ref<engine::GameObject> Clone;  // the last stone thrown; none before the first
};

}  // namespace vexmoor
