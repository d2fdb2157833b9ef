/*
 * Registers the type, exposing Value to asset data by name.
 */
#include "core/IntVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(IntVariable) {
    type.Field("Value", &IntVariable::Value);
}

}  // namespace vexmoor
