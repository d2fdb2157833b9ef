// Shared cases of the variable and reference record tests: one write into a numeric variable,
// and one way of configuring a reference with what reading it gives.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/NullReferenceError.h"

namespace vexmoor::testsupport {

enum class Operation { SetValue, SetValueFromVariable, ApplyChange, ApplyChangeFromVariable };

// One write into a numeric variable: start value, operation, operand, expected value.
template <class T>
struct NumericCase {
    T start;
    Operation operation;
    T operand;
    T expected;
};

template <class Variable, class T>
T Apply(const NumericCase<T>& c) {
    Variable variable(c.start);
    const Variable other(c.operand);
    switch (c.operation) {
        case Operation::SetValue:
            variable.SetValue(c.operand);
            break;
        case Operation::SetValueFromVariable:
            variable.SetValue(other);
            break;
        case Operation::ApplyChange:
            variable.ApplyChange(c.operand);
            break;
        case Operation::ApplyChangeFromVariable:
            variable.ApplyChange(other);
            break;
    }
    EXPECT_EQ(other.Value, c.operand) << "the operand variable is only read";
    return variable.Value;
}

// How a reference is configured, and what reading it gives (nullopt: the null-reference error).
template <class T>
struct ReferenceCase {
    const char* name;
    bool useConstant;
    T constant;
    std::optional<T> variable;  // a variable with this value is set, or none
    std::optional<T> expected;
};

template <class Reference, class Variable, class T>
void CheckReferences(const std::vector<ReferenceCase<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variable variable;
        Reference reference;
        reference.UseConstant = c.useConstant;
        reference.ConstantValue = c.constant;
        if (c.variable) {
            variable.Value = *c.variable;
            reference.Variable = &variable;
        }
        if (c.expected) {
            EXPECT_EQ(reference.Value(), *c.expected);
            const T converted = reference;
            EXPECT_EQ(converted, *c.expected);
        } else {
            EXPECT_THROW((void)reference.Value(), engine::NullReferenceError);
            EXPECT_THROW((void)static_cast<T>(reference), engine::NullReferenceError);
        }
    }
}

}  // namespace vexmoor::testsupport
