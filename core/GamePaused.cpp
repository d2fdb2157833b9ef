/*
 * Registers the marker type with no fields or methods.
 */
#include "core/GamePaused.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(GamePaused) {}

}  // namespace vexmoor
