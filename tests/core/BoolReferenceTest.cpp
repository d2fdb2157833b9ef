#include "core/BoolReference.h"

#include <gtest/gtest.h>

#include "core/BoolVariable.h"
#include "support/VariableTestSupport.h"

namespace {

using vexmoor::BoolReference;
using vexmoor::BoolVariable;
using vexmoor::testsupport::CheckReferences;

TEST(BoolReferenceTest, ReadsTheConstantOrTheVariable) {
    CheckReferences<BoolReference, BoolVariable, bool>({
        {"constant", true, true, std::nullopt, true},
        {"constant wins over a set variable", true, false, true, false},
        {"variable", false, false, true, true},
        {"no variable", false, true, std::nullopt, std::nullopt},
    });
}

TEST(BoolReferenceTest, StartAsAZeroConstant) {
    const BoolReference flag;
    EXPECT_TRUE(flag.UseConstant);
    EXPECT_FALSE(flag.Value());
    EXPECT_EQ(flag.Variable, nullptr);
}

}  // namespace
