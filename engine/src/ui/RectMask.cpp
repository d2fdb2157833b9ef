/*
 * Registers RectMask with an empty body, adding no fields or methods.
 */
#include "engine/ui/RectMask.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(RectMask) {}

}  // namespace engine
