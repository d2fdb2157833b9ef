#include "multiplayer/ComingSoonMultiplayer.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(ComingSoonMultiplayer) {}

}  // namespace vexmoor
