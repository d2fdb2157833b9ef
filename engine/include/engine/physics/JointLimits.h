#pragma once

#include "engine/assets/FieldTraits.h"

namespace engine {

// Angular range of a hinge, in degrees within [-180, 180], measured from the pose the joint was
// created in, right-hand rule about the hinge axis.
struct JointLimits {
    VEX_RECORD;
    float min = 0.0f;
    float max = 0.0f;
};

}  // namespace engine
