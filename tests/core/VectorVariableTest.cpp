#include "core/VectorVariable.h"

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace {

using engine::Vector3;
using vexmoor::VectorVariable;

TEST(VectorVariableTest, WritesAndReadsAsItsValue) {
    VectorVariable spawn;
    EXPECT_EQ(static_cast<Vector3>(spawn), Vector3::Zero());
    spawn.SetValue(Vector3{1, 2, 3});
    const Vector3 read = spawn;
    EXPECT_EQ(read, (Vector3{1, 2, 3}));
    VectorVariable other;
    other.Value = {-4, 0, 0.5f};
    spawn.SetValue(other);
    EXPECT_EQ(spawn.Value, (Vector3{-4, 0, 0.5f}));
}

}  // namespace
