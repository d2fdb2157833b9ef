#include "levelobjects/CriticalUpwardSound.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(CriticalUpwardSound) {
    type.Field("rb", &CriticalUpwardSound::rb).Field("As", &CriticalUpwardSound::As);
}

void CriticalUpwardSound::Update() {
    frameCounter = (frameCounter + 1) % COUNTER_WRAP;
    if (frameCounter % 2 != 0 || isPlayed) return;
    if (std::abs(rb->Rotation().z) > MAX_TILT_Z) {
        As->Play();
        isPlayed = true;
    }
}

}  // namespace vexmoor
