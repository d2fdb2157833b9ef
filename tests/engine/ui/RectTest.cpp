// Interface rectangles: corners and centre, which points they contain (edges included), and the
// overlap of two of them.
#include "engine/ui/Rect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector2.h"

namespace {

using engine::Rect;
using engine::Vector2;

TEST(RectTest, CornersSizeAndCentreFollowFromTheCornerAndTheSize) {
    const Rect rect{10, 20, 30, 40};
    EXPECT_EQ(rect.XMin(), 10.0f);
    EXPECT_EQ(rect.YMin(), 20.0f);
    EXPECT_EQ(rect.XMax(), 40.0f);
    EXPECT_EQ(rect.YMax(), 60.0f);
    EXPECT_EQ(rect.Min(), (Vector2{10, 20}));
    EXPECT_EQ(rect.Max(), (Vector2{40, 60}));
    EXPECT_EQ(rect.Size(), (Vector2{30, 40}));
    EXPECT_EQ(rect.Center(), (Vector2{25, 40}));
    EXPECT_EQ(Rect::MinMax({10, 20}, {40, 60}), rect);
}

struct ContainsCase {
    std::string name;
    Vector2 point;
    bool inside;
};

class RectContainsTest : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(RectContainsTest, TakesThePointsInsideAndOnTheEdges) {
    const Rect rect{10, 20, 30, 40};
    EXPECT_EQ(rect.Contains(GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectContainsTest,
    ::testing::Values(ContainsCase{"Centre", {25, 40}, true}, ContainsCase{"LowerLeftCorner", {10, 20}, true},
                      ContainsCase{"UpperRightCorner", {40, 60}, true}, ContainsCase{"LeftEdge", {10, 50}, true},
                      ContainsCase{"JustLeft", {9.99f, 50}, false}, ContainsCase{"JustAbove", {25, 60.01f}, false},
                      ContainsCase{"Below", {25, 0}, false}, ContainsCase{"Right", {100, 40}, false}),
    [](const auto& info) { return info.param.name; });

struct IntersectCase {
    std::string name;
    Rect other;
    Rect overlap;
};

class RectIntersectTest : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersectTest, IsTheOverlapOrZeroSizedAtTheNearerCorner) {
    const Rect rect{0, 0, 10, 10};
    EXPECT_EQ(Rect::Intersect(rect, GetParam().other), GetParam().overlap);
    EXPECT_EQ(Rect::Intersect(GetParam().other, rect), GetParam().overlap);
}

INSTANTIATE_TEST_SUITE_P(Table, RectIntersectTest,
                         ::testing::Values(IntersectCase{"Overlapping", {5, 5, 10, 10}, {5, 5, 5, 5}},
                                           IntersectCase{"Inside", {2, 3, 4, 5}, {2, 3, 4, 5}},
                                           IntersectCase{"Same", {0, 0, 10, 10}, {0, 0, 10, 10}},
                                           IntersectCase{"SharingAnEdge", {10, 0, 5, 10}, {10, 0, 0, 10}},
                                           IntersectCase{"ApartAlongX", {20, 5, 5, 5}, {20, 5, 0, 5}},
                                           IntersectCase{"ApartBothWays", {20, 20, 5, 5}, {20, 20, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
