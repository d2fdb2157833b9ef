/*
 * Registers a surface material's two friction values and its bounciness by name with the type
 * builder.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(PhysicMaterial) {
    type.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness);
}

}  // namespace engine
