#include "levelobjects/SlidingWoodSound.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SlidingWoodSound) {
    type.Field("audioSource", &SlidingWoodSound::audioSource);
}

}  // namespace vexmoor
