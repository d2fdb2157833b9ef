/*
 * Registers a hinge's lower and upper limit, in degrees, by name.
 */
#include "engine/physics/JointLimits.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(JointLimits) {
    type.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

}  // namespace engine
