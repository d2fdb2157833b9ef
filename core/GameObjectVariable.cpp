/*
 * Registers the asset type with Value as its one named field.
 */
#include "core/GameObjectVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(GameObjectVariable) {
    type.Field("Value", &GameObjectVariable::Value);
}

}  // namespace vexmoor
