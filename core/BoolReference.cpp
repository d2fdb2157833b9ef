#include "core/BoolReference.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

VEX_REGISTER(BoolReference) {
    // These strings are the JSON keys, so renaming one breaks authored data.
    type.Field("UseConstant", &BoolReference::UseConstant);
    type.Field("ConstantValue", &BoolReference::ConstantValue);
    type.Field("Variable", &BoolReference::Variable);
}

bool BoolReference::Value() const {
    if (UseConstant) return ConstantValue;
    const BoolVariable* variable = Variable.Get();
    if (variable == nullptr) engine::ThrowNullReference("BoolReference.Variable");
    return variable->Value;
}

}  // namespace vexmoor
