#include "multiplayer/SkeletonPhotonScript.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SkeletonPhotonScript) {}

}  // namespace vexmoor
