#include "levelobjects/TwoSetsOpenClose.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDescription.h"
#include "levelobjects/KinematicTween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
constexpr int HEIGHT = 1;
}

VEX_REGISTER(TwoSetsOpenClose) {
    type.Field("Time", &TwoSetsOpenClose::Time).Field("As", &TwoSetsOpenClose::As);
}

void TwoSetsOpenClose::Start() {
    PieceReferences::WarnSilent(*this, {{"As", As.IsSet()}});
    const engine::Transform& self = GetTransform();
    for (int index = 1; index < self.ChildCount(); ++index) {
        engine::Transform& stair = *self.GetChild(index);
        engine::Vector3 at = stair.LocalPosition();
        at.y = REST_HEIGHT;
        stair.SetLocalPosition(at);
        (index % 2 == 1 ? stairSet2 : stairSet1).emplace_back(&stair.Owner());
    }
}

void TwoSetsOpenClose::FixedUpdate() {
    ++frameCount;
    if (frameCount % STEPS_BETWEEN_LOOKS != 0) return;
    // Fewer than three children leave a set empty: there is nothing to alternate then.
    if (stairSet1.empty() || stairSet2.empty()) return;
    if (Moving(stairSet1)) {
        Set1Tweened = true;
        return;
    }
    if (Moving(stairSet2)) {
        Set1Tweened = false;
        return;
    }
    if (engine::AudioSource* sound = As.Get()) sound->Play();
    Drop(Set1Tweened ? stairSet2 : stairSet1);
}

bool TwoSetsOpenClose::Moving(const std::vector<engine::Ref<engine::GameObject>>& set) {
    engine::GameObject* first = set.front().Get();
    return first != nullptr && engine::Tween::IsTweening(*first);
}

void TwoSetsOpenClose::Drop(const std::vector<engine::Ref<engine::GameObject>>& set) {
    for (const engine::Ref<engine::GameObject>& stair : set)
        if (engine::GameObject* moved = stair.Get())
            KinematicTween::MoveLocalAxis(*moved, HEIGHT, DROP_HEIGHT, Time).SetLoopPingPong(1);
}

}  // namespace vexmoor
