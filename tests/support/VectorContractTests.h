#pragma once

// Behaviour that Vector2, Vector3 and Vector4 share, written once as a
// type-parameterised suite. Each VectorNTest.cpp instantiates it for its type.

#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"

namespace engine::test {

template <typename V>
constexpr int DIMENSIONS = sizeof(V) / sizeof(float);

// A vector of type V from the first DIMENSIONS<V> of the given components.
template <typename V>
V Make(std::array<float, 4> components) {
    V v{};
    for (int i = 0; i < DIMENSIONS<V>; ++i) {
        v[i] = components[static_cast<std::size_t>(i)];
    }
    return v;
}

template <typename V>
class VectorContractTest : public ::testing::Test {};

TYPED_TEST_SUITE_P(VectorContractTest);

TYPED_TEST_P(VectorContractTest, ZeroAndOneFillEveryComponent) {
    const TypeParam zero = TypeParam::Zero();
    const TypeParam one = TypeParam::One();
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        EXPECT_EQ(zero[i], 0.0f) << "component " << i;
        EXPECT_EQ(one[i], 1.0f) << "component " << i;
    }
    EXPECT_EQ(TypeParam{}, zero);
}

TYPED_TEST_P(VectorContractTest, IndexReadsAndWritesTheNamedComponent) {
    TypeParam v = Make<TypeParam>({1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    if constexpr (DIMENSIONS<TypeParam> >= 3) {
        EXPECT_EQ(v.z, 3.0f);
    }
    if constexpr (DIMENSIONS<TypeParam> >= 4) {
        EXPECT_EQ(v.w, 4.0f);
    }
    const TypeParam& constView = v;
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        EXPECT_EQ(constView[i], static_cast<float>(i + 1)) << "component " << i;
    }
    v[1] = 20.0f;
    EXPECT_EQ(v.y, 20.0f);
    EXPECT_EQ(v[0], 1.0f);
    const int last = DIMENSIONS<TypeParam> - 1;
    v[last] = -7.0f;
    EXPECT_EQ(v[last], -7.0f);
    EXPECT_EQ(v[0], 1.0f) << "writing the last component must not touch x";
}

TYPED_TEST_P(VectorContractTest, ArithmeticWorksPerComponent) {
    const TypeParam a = Make<TypeParam>({1.0f, -2.0f, 3.0f, -4.0f});
    const TypeParam b = Make<TypeParam>({0.5f, 4.0f, -1.0f, 2.0f});
    const TypeParam sum = a + b;
    const TypeParam difference = a - b;
    const TypeParam negated = -a;
    const TypeParam scaledRight = a * 2.0f;
    const TypeParam scaledLeft = 2.0f * a;
    const TypeParam divided = a / 4.0f;
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        EXPECT_EQ(sum[i], a[i] + b[i]) << "component " << i;
        EXPECT_EQ(difference[i], a[i] - b[i]) << "component " << i;
        EXPECT_EQ(negated[i], -a[i]) << "component " << i;
        EXPECT_EQ(scaledRight[i], a[i] * 2.0f) << "component " << i;
        EXPECT_EQ(scaledLeft[i], a[i] * 2.0f) << "component " << i;
        EXPECT_EQ(divided[i], a[i] / 4.0f) << "component " << i;
    }

    TypeParam accumulated = a;
    accumulated += b;
    EXPECT_EQ(accumulated, sum);
    accumulated -= b;
    EXPECT_EQ(accumulated, a);
    accumulated *= 2.0f;
    EXPECT_EQ(accumulated, scaledRight);
    accumulated /= 8.0f;
    EXPECT_EQ(accumulated, divided);
}

TYPED_TEST_P(VectorContractTest, EqualityIsExactInEveryComponent) {
    const TypeParam base = Make<TypeParam>({1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_TRUE(base == base);
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        TypeParam other = base;
        other[i] = std::nextafter(other[i], 100.0f);
        EXPECT_NE(base, other) << "component " << i;
        EXPECT_TRUE(TypeParam::ApproximatelyEqual(base, other)) << "component " << i;
    }
}

TYPED_TEST_P(VectorContractTest, ApproximatelyEqualUsesEpsilonPerComponent) {
    const TypeParam base = Make<TypeParam>({1.0f, 2.0f, 3.0f, 4.0f});
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        TypeParam near = base;
        near[i] += 0.5e-5f;
        TypeParam far = base;
        far[i] += 1e-3f;
        EXPECT_TRUE(TypeParam::ApproximatelyEqual(base, near)) << "component " << i;
        EXPECT_FALSE(TypeParam::ApproximatelyEqual(base, far)) << "component " << i;
        EXPECT_TRUE(TypeParam::ApproximatelyEqual(base, far, 2e-3f)) << "component " << i;
    }
}

// Components 3, 4, 12, 84 give integer lengths 5, 13 and 85 for 2, 3 and 4
// dimensions.
TYPED_TEST_P(VectorContractTest, MagnitudeDistanceAndSqrMagnitude) {
    constexpr std::array<float, 5> LENGTHS{0.0f, 3.0f, 5.0f, 13.0f, 85.0f};
    const float expected = LENGTHS[DIMENSIONS<TypeParam>];
    const TypeParam v = Make<TypeParam>({3.0f, 4.0f, 12.0f, 84.0f});
    EXPECT_FLOAT_EQ(v.Magnitude(), expected);
    EXPECT_FLOAT_EQ(v.SqrMagnitude(), expected * expected);
    EXPECT_FLOAT_EQ((-v).Magnitude(), expected);
    const TypeParam origin = Make<TypeParam>({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(TypeParam::Distance(origin, origin + v), expected);
    EXPECT_FLOAT_EQ(TypeParam::Distance(origin + v, origin), expected);
    EXPECT_FLOAT_EQ(TypeParam::Dot(v, v), expected * expected);
}

TYPED_TEST_P(VectorContractTest, NormalizedHasUnitLengthAndSameDirection) {
    for (const std::array<float, 4> components :
         {std::array{3.0f, 4.0f, 12.0f, 84.0f}, std::array{-0.001f, 0.002f, 0.0f, 0.0f},
          std::array{1e6f, -2e6f, 3e6f, 4e6f}, std::array{0.0f, -5.0f, 0.0f, 0.0f}}) {
        const TypeParam v = Make<TypeParam>(components);
        const TypeParam unit = v.Normalized();
        EXPECT_NEAR(unit.Magnitude(), 1.0f, 1e-6f) << ::testing::PrintToString(v);
        EXPECT_THAT(unit * v.Magnitude(), IsNear(v, 1e-5f * v.Magnitude()));
    }
}

TYPED_TEST_P(VectorContractTest, NearZeroVectorsNormaliseToZero) {
    EXPECT_EQ(TypeParam::Zero().Normalized(), TypeParam::Zero());
    const TypeParam tiny = Make<TypeParam>({1e-6f, -1e-6f, 1e-6f, 1e-6f});
    EXPECT_EQ(tiny.Normalized(), TypeParam::Zero());
}

TYPED_TEST_P(VectorContractTest, LerpClampsTAndLerpUnclampedExtrapolates) {
    const TypeParam a = Make<TypeParam>({0.0f, 10.0f, -4.0f, 2.0f});
    const TypeParam b = Make<TypeParam>({10.0f, 20.0f, 4.0f, 2.0f});
    struct Case {
        float t;
        float clampedT;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}}) {
        const TypeParam clamped = TypeParam::Lerp(a, b, c.t);
        const TypeParam unclamped = TypeParam::LerpUnclamped(a, b, c.t);
        for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
            EXPECT_FLOAT_EQ(clamped[i], a[i] + (b[i] - a[i]) * c.clampedT) << "t " << c.t << " component " << i;
            EXPECT_FLOAT_EQ(unclamped[i], a[i] + (b[i] - a[i]) * c.t) << "t " << c.t << " component " << i;
        }
    }
}

TYPED_TEST_P(VectorContractTest, ScaleMinAndMaxArePerComponent) {
    const TypeParam a = Make<TypeParam>({1.0f, -2.0f, 3.0f, -4.0f});
    const TypeParam b = Make<TypeParam>({-5.0f, 6.0f, 0.5f, 2.0f});
    const TypeParam scaled = TypeParam::Scale(a, b);
    const TypeParam low = TypeParam::Min(a, b);
    const TypeParam high = TypeParam::Max(a, b);
    for (int i = 0; i < DIMENSIONS<TypeParam>; ++i) {
        EXPECT_EQ(scaled[i], a[i] * b[i]) << "component " << i;
        EXPECT_EQ(low[i], std::min(a[i], b[i])) << "component " << i;
        EXPECT_EQ(high[i], std::max(a[i], b[i])) << "component " << i;
    }
}

TYPED_TEST_P(VectorContractTest, ClampMagnitudeShortensOnlyLongVectors) {
    const TypeParam v = Make<TypeParam>({3.0f, 4.0f, 12.0f, 84.0f});
    const float length = v.Magnitude();
    const TypeParam shortened = TypeParam::ClampMagnitude(v, 2.0f);
    EXPECT_NEAR(shortened.Magnitude(), 2.0f, 1e-5f);
    EXPECT_THAT(shortened, IsNear(v * (2.0f / length), 1e-5f));
    EXPECT_EQ(TypeParam::ClampMagnitude(v, length * 2.0f), v);
    EXPECT_EQ(TypeParam::ClampMagnitude(v, 0.0f), TypeParam::Zero());
}

TYPED_TEST_P(VectorContractTest, MoveTowardsStepsWithoutOvershooting) {
    const TypeParam start = Make<TypeParam>({1.0f, 1.0f, 1.0f, 1.0f});
    const TypeParam offset = Make<TypeParam>({3.0f, 4.0f, 12.0f, 84.0f});
    const TypeParam target = start + offset;
    const float distance = offset.Magnitude();

    const TypeParam stepped = TypeParam::MoveTowards(start, target, 1.0f);
    EXPECT_NEAR(TypeParam::Distance(start, stepped), 1.0f, 1e-5f);
    EXPECT_NEAR(TypeParam::Distance(stepped, target), distance - 1.0f, 1e-4f);

    EXPECT_EQ(TypeParam::MoveTowards(start, target, distance + 1.0f), target);
    EXPECT_EQ(TypeParam::MoveTowards(target, target, 1.0f), target);

    // A negative step backs away from the target.
    const TypeParam retreated = TypeParam::MoveTowards(start, target, -1.0f);
    EXPECT_NEAR(TypeParam::Distance(retreated, target), distance + 1.0f, 1e-4f);
}

TYPED_TEST_P(VectorContractTest, ProjectKeepsTheComponentAlongTheNormal) {
    const TypeParam v = Make<TypeParam>({3.0f, 4.0f, 12.0f, 84.0f});
    const TypeParam axis = Make<TypeParam>({0.0f, 2.0f, 0.0f, 0.0f});
    // The normal's length must not matter.
    EXPECT_THAT(TypeParam::Project(v, axis), IsNear(Make<TypeParam>({0.0f, 4.0f, 0.0f, 0.0f}), 1e-5f));
    EXPECT_THAT(TypeParam::Project(v, axis * 1000.0f), IsNear(Make<TypeParam>({0.0f, 4.0f, 0.0f, 0.0f}), 1e-4f));
    // Projecting onto the vector itself changes nothing.
    EXPECT_THAT(TypeParam::Project(v, v), IsNear(v, 1e-4f));
    EXPECT_EQ(TypeParam::Project(v, TypeParam::Zero()), TypeParam::Zero());
}

REGISTER_TYPED_TEST_SUITE_P(VectorContractTest, ZeroAndOneFillEveryComponent, IndexReadsAndWritesTheNamedComponent,
                            ArithmeticWorksPerComponent, EqualityIsExactInEveryComponent,
                            ApproximatelyEqualUsesEpsilonPerComponent, MagnitudeDistanceAndSqrMagnitude,
                            NormalizedHasUnitLengthAndSameDirection, NearZeroVectorsNormaliseToZero,
                            LerpClampsTAndLerpUnclampedExtrapolates, ScaleMinAndMaxArePerComponent,
                            ClampMagnitudeShortensOnlyLongVectors, MoveTowardsStepsWithoutOvershooting,
                            ProjectKeepsTheComponentAlongTheNormal);

}  // namespace engine::test
