#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"
#include "support/VectorContractTests.h"

namespace engine::test {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Vector4Test, VectorContractTest, Vector4);

TEST(Vector4Test, PointAndDirectionSetW) {
    EXPECT_EQ(Vector4::Point({1, 2, 3}), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(Vector4::Direction({1, 2, 3}), (Vector4{1, 2, 3, 0}));
}

TEST(Vector4Test, ExplicitConversionToVector3DropsWWithoutDividing) {
    // With w = 2 a perspective divide would give (1, 2, 3), so this case tells the two apart.
    EXPECT_EQ(static_cast<Vector3>(Vector4{2, 4, 6, 2}), (Vector3{2, 4, 6}));
}

}  // namespace
}  // namespace engine::test
