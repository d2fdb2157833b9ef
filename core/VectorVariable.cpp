/*
 * Registers the shared vector's asset type, with `Value` as its field.
 */
#include "core/VectorVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(VectorVariable) {
    type.Field("Value", &VectorVariable::Value);
}

}  // namespace vexmoor
