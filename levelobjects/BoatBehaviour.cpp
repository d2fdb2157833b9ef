#include "levelobjects/BoatBehaviour.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(BoatBehaviour) {}

}  // namespace vexmoor
