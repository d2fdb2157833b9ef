#include "core/IntVariable.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/VariableTestSupport.h"

namespace {

using vexmoor::IntVariable;
using vexmoor::testsupport::Apply;
using vexmoor::testsupport::NumericCase;
using vexmoor::testsupport::Operation;

TEST(IntVariableTest, WritesFollowTheirOperation) {
    const NumericCase<std::int32_t> cases[] = {
        {0, Operation::SetValue, 40, 40},
        {9, Operation::SetValueFromVariable, -3, -3},
        {100, Operation::ApplyChange, 25, 125},
        {100, Operation::ApplyChange, -150, -50},
        {10, Operation::ApplyChangeFromVariable, 5, 15},
        {2147483000, Operation::ApplyChange, 647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", operation " << static_cast<int>(c.operation)
                                        << ", operand " << c.operand);
        EXPECT_EQ((Apply<IntVariable>(c)), c.expected);
    }
}

TEST(IntVariableTest, StartAtZeroOrTheGivenValue) {
    EXPECT_EQ(IntVariable().Value, 0);
    EXPECT_EQ(IntVariable(-8).Value, -8);
}

}  // namespace
