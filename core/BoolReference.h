#pragma once

#include "core/BoolVariable.h"
#include "engine/assets/FieldTraits.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A flag held by a component: a fixed constant, or a live BoolVariable, as the designer chooses
// per component. In JSON: {"ConstantValue": true} or {"UseConstant": false, "Variable":
// {"$asset": "Variables/BrakePressed"}}.
struct BoolReference {
    VEX_RECORD;

    // ConstantValue while UseConstant is true (even with a variable set), else the variable's
    // value. UseConstant false with no variable raises the null-reference error.
    [[nodiscard]] bool Value() const;
    operator bool() const { return Value(); }

    bool UseConstant = true;
    bool ConstantValue = false;
    engine::Ref<BoolVariable> Variable;  // read only while UseConstant is false
};

}  // namespace vexmoor
