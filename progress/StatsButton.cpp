#include "progress/StatsButton.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(StatsButton) {}

}  // namespace vexmoor
