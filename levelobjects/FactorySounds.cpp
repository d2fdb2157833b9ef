#include "levelobjects/FactorySounds.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(FactorySounds) {
    type.Field("AS", &FactorySounds::AS);
}

void FactorySounds::Start() {
    AS->Play();
}

void FactorySounds::Update() {
    frameCount = (frameCount + 1) % COUNTER_WRAP;
    if (frameCount % STEP_FRAMES != 0) return;
    if (MovingUp) {
        AS->pitch += PITCH_STEP;
        if (AS->pitch > MAX_PITCH) MovingUp = false;
    } else {
        AS->pitch -= PITCH_STEP;
        if (AS->pitch < MIN_PITCH) MovingUp = true;
    }
}

}  // namespace vexmoor
