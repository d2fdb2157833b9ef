#include "core/BoolVariable.h"

#include <gtest/gtest.h>

namespace {

using vexmoor::BoolVariable;

TEST(BoolVariableTest, WritesAndReadsAsItsValue) {
    BoolVariable brake;
    EXPECT_FALSE(brake);
    brake.SetValue(true);
    EXPECT_TRUE(brake);
    BoolVariable released;
    brake.SetValue(released);
    EXPECT_FALSE(brake.Value);
    brake.Value = true;  // writers may assign directly
    const bool read = brake;
    EXPECT_TRUE(read);
}

}  // namespace
