#include "player/ReachFinishLine.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDescription.h"

namespace vexmoor {

VEX_REGISTER(ReachFinishLine) {}

void ReachFinishLine::Start() {
    engine::Tween::Scale(Owner(), engine::Vector3{PULSE_SCALE, PULSE_SCALE, PULSE_SCALE}, PULSE_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetLoopPingPong();
}

}  // namespace vexmoor
