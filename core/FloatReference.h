#pragma once

#include "core/FloatVariable.h"
#include "engine/assets/FieldTraits.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A tunable number held by a component: a fixed constant, or a live FloatVariable, as the designer
// chooses per component. In JSON: {"ConstantValue": 2.5} or {"UseConstant": false, "Variable":
// {"$asset": "Variables/Difficulty"}}.
struct FloatReference {
    VEX_RECORD;

    // ConstantValue while UseConstant is true (even with a variable set), else the variable's
    // value. UseConstant false with no variable raises the null-reference error.
    [[nodiscard]] float Value() const;
    operator float() const { return Value(); }

    bool UseConstant = true;
    float ConstantValue = 0;
    engine::Ref<FloatVariable> Variable;  // read only while UseConstant is false
};

}  // namespace vexmoor
