/*
 * Registers the flag under the name Value, its only registered field.
 */
#include "core/BoolVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(BoolVariable) {
    type.Field("Value", &BoolVariable::Value);
}

}  // namespace vexmoor
