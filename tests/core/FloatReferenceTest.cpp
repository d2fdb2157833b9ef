#include "core/FloatReference.h"

#include <gtest/gtest.h>

#include "core/FloatVariable.h"
#include "support/VariableTestSupport.h"

namespace {

using vexmoor::FloatReference;
using vexmoor::FloatVariable;
using vexmoor::testsupport::CheckReferences;

TEST(FloatReferenceTest, ReadsTheConstantOrTheVariable) {
    CheckReferences<FloatReference, FloatVariable, float>({
        {"constant", true, 2.5f, std::nullopt, 2.5f},
        {"constant wins over a set variable", true, 2.5f, 9.0f, 2.5f},
        {"variable", false, 2.5f, 9.0f, 9.0f},
        {"no variable", false, 2.5f, std::nullopt, std::nullopt},
    });
}

TEST(FloatReferenceTest, StartAsAZeroConstant) {
    const FloatReference number;
    EXPECT_TRUE(number.UseConstant);
    EXPECT_EQ(number.Value(), 0.0f);
    EXPECT_EQ(number.Variable, nullptr);
}

TEST(FloatReferenceTest, VariableReadsAreLive) {
    FloatVariable speed;
    FloatReference reference;
    reference.UseConstant = false;
    reference.Variable = &speed;
    speed.Value = 4.0f;
    EXPECT_EQ(reference.Value(), 4.0f);
    speed.ApplyChange(1.0f);
    EXPECT_EQ(reference.Value(), 5.0f);
}

}  // namespace
