#include "core/FloatReference.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

VEX_REGISTER(FloatReference) {
    type.Field("UseConstant", &FloatReference::UseConstant);
    type.Field("ConstantValue", &FloatReference::ConstantValue);
    type.Field("Variable", &FloatReference::Variable);
}

float FloatReference::Value() const {
    if (UseConstant) return ConstantValue;
    const FloatVariable* variable = Variable.Get();
    // The dereference below relies on this call not returning.
    if (variable == nullptr) engine::ThrowNullReference("FloatReference.Variable");
    return variable->Value;
}

}  // namespace vexmoor
