#include "levelobjects/SoundOnEnable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SoundOnEnable) {}

}  // namespace vexmoor
