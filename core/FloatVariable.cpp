/*
 * Registers the number under the key Value, its only registered field.
 */
#include "core/FloatVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(FloatVariable) {
    type.Field("Value", &FloatVariable::Value);
}

}  // namespace vexmoor
