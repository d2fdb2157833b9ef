/*
 * Registers a hinge motor's target speed in degrees per second, force and free-spin flag.
 */
#include "engine/physics/JointMotor.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(JointMotor) {
    type.Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force)
        .Field("freeSpin", &JointMotor::freeSpin);
}

}  // namespace engine
