#include "core/FloatVariable.h"

#include <gtest/gtest.h>

#include "support/VariableTestSupport.h"

namespace {

using vexmoor::FloatVariable;
using vexmoor::testsupport::Apply;
using vexmoor::testsupport::NumericCase;
using vexmoor::testsupport::Operation;

TEST(FloatVariableTest, WritesFollowTheirOperation) {
    const NumericCase<float> cases[] = {
        {0.0f, Operation::SetValue, 2.5f, 2.5f},
        {7.0f, Operation::SetValue, -1.25f, -1.25f},
        {7.0f, Operation::SetValueFromVariable, 0.5f, 0.5f},
        {1.5f, Operation::ApplyChange, 2.0f, 3.5f},
        {1.5f, Operation::ApplyChange, -4.0f, -2.5f},
        {3.0f, Operation::ApplyChangeFromVariable, 0.25f, 3.25f},
        {3.0f, Operation::ApplyChangeFromVariable, -3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", operation " << static_cast<int>(c.operation)
                                        << ", operand " << c.operand);
        EXPECT_FLOAT_EQ((Apply<FloatVariable>(c)), c.expected);
    }
}

TEST(FloatVariableTest, StartAtZeroOrTheGivenValue) {
    EXPECT_EQ(FloatVariable().Value, 0.0f);
    EXPECT_EQ(FloatVariable(1.5f).Value, 1.5f);
}

}  // namespace
