#include "levelobjects/DownMoveChallenge.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(DownMoveChallenge) {}

}  // namespace vexmoor
