#include "ui/MyScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

constexpr float CELL_W = 150.0f;
constexpr float CELL_H = 100.0f;
constexpr float V_PAD = 10.0f;
constexpr float H_PAD = 20.0f;
constexpr float CONTENT_H = 200.0f;

// A 600 x 400 window (with a background that takes touches) holding content 200 high, anchored
// at the window's top edge, with `cells` image cells; cells 150 x 100, gaps 10 and 20.
class MyScrollViewTest : public ui_test::UiTest {
protected:
    MyScrollView& Build(int cells, float columns) {
        content.anchorMin = {0.0f, 1.0f};
        content.anchorMax = {1.0f, 1.0f};
        content.pivot = {0.5f, 1.0f};
        content.anchoredPosition = {0.0f, 0.0f};
        content.sizeDelta = {0.0f, CONTENT_H};
        for (int i = 0; i < cells; ++i) {
            engine::GameObject& cell = MakeElement("Cell" + std::to_string(i), content.Owner(), {0, 0, 40, 40});
            auto& rect = *cell.GetComponent<engine::RectTransform>();
            rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
            cellRects.push_back(&rect);
        }
        MyScrollView& scroll = window.AddComponent<MyScrollView>();
        scroll.VerticalPadding = V_PAD;
        scroll.HorizonalPadding = H_PAD;
        scroll.cellSize = {CELL_W, CELL_H};
        scroll.coloumns = columns;
        scroll.Content = &content;
        engine.RunFrame();
        return scroll;
    }

    float Offset() const { return content.anchoredPosition.y; }

    // A finger lands in the middle of the window and moves `dy` pixels up in each of `frames`
    // frames; it stays down unless `lift`.
    void Drag(float dy, int frames, bool lift) {
        Vector2 at = MIDDLE;
        TouchDown(at);
        for (int i = 0; i < frames; ++i) {
            at.y += dy;
            TouchMove(at);
        }
        if (lift) TouchUp(at);
    }
    // The offset after each of `frames` frames.
    std::vector<float> Offsets(int frames) {
        std::vector<float> offsets;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            offsets.push_back(Offset());
        }
        return offsets;
    }

    static constexpr Vector2 MIDDLE{640, 360};
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& window = MakeElement("Scroller", canvas.Owner(), {340, 160, 600, 400});
    engine::RectTransform& content =
        *MakeElement("Content", window, {0, 0, 600, 400}, false).GetComponent<engine::RectTransform>();
    std::vector<engine::RectTransform*> cellRects;
};

TEST_F(MyScrollViewTest, SevenCellsInThreeColumnsMakeThreeCentredRows) {
    const MyScrollView& scroll = Build(7, 3.0f);
    EXPECT_EQ(scroll.contentRect.Get(), &content);
    // 3 rows of 100 with 4 gaps of 10, less the content's own 200.
    EXPECT_FLOAT_EQ(scroll._BottomHeight, 140.0f);

    // Rows start at (600 - 3 x 170) / 2 = 45; each row 110 lower, cells 0, 3 and 6 begin them.
    const std::vector<Vector2> expected{{45, -10},   {215, -10},  {385, -10}, {45, -120},
                                        {215, -120}, {385, -120}, {45, -230}};
    ASSERT_EQ(cellRects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const engine::RectTransform& cell = *cellRects[i];
        EXPECT_EQ(cell.anchoredPosition, expected[i]) << "cell " << i;
        EXPECT_EQ(cell.pivot, (Vector2{0.0f, 1.0f})) << "cell " << i;
        EXPECT_EQ(cell.Size(), (Vector2{CELL_W, CELL_H})) << "cell " << i;
    }
    // On screen the first cell's top-left corner is 45 in from the window's and 10 below its top.
    const engine::Rect first = cellRects[0]->GetScreenRect();
    EXPECT_FLOAT_EQ(first.x, 340.0f + 45.0f);
    EXPECT_FLOAT_EQ(first.y + first.height, 560.0f - 10.0f);
}

TEST_F(MyScrollViewTest, CellsAddedLaterOrARebuiltListTakeTheirPlacesOnTheNextFrame) {
    MyScrollView& scroll = Build(2, 3.0f);
    // The list emptied and filled again (a level grid on its next visit), one cell more.
    for (engine::RectTransform* cell : cellRects) engine::GameObject::Destroy(cell->Owner());
    engine.RunFrame();
    cellRects.clear();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& cell = MakeElement("New" + std::to_string(i), content.Owner(), {0, 0, 40, 40});
        auto& rect = *cell.GetComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
        cellRects.push_back(&rect);
    }
    engine.RunFrame();
    const std::vector<Vector2> expected{{45, -10}, {215, -10}, {385, -10}, {45, -120}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cellRects[i]->anchoredPosition, expected[i]) << "cell " << i;
        EXPECT_EQ(cellRects[i]->Size(), (Vector2{CELL_W, CELL_H})) << "cell " << i;
    }
    // Two rows of 100 with 3 gaps of 10, less the content's own 200.
    EXPECT_FLOAT_EQ(scroll._BottomHeight, 30.0f);
}

struct GridCase {
    int cells;
    float columns;
    int rows;
};

class MyScrollViewGridTest : public MyScrollViewTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(MyScrollViewGridTest, RowsAreTheCellsOverTheColumnsRoundedUp) {
    const GridCase grid = GetParam();
    const MyScrollView& scroll = Build(grid.cells, grid.columns);
    EXPECT_FLOAT_EQ(scroll._BottomHeight, CELL_H * grid.rows + V_PAD * (grid.rows + 1) - CONTENT_H);

    const float startX = (600.0f - grid.columns * (CELL_W + H_PAD)) * 0.5f;
    int row = 0;
    for (int i = 0; i < grid.cells; ++i) {
        const bool startsRow = i % static_cast<int>(grid.columns) == 0;
        if (startsRow && i > 0) ++row;
        const Vector2 at = cellRects[i]->anchoredPosition;
        EXPECT_FLOAT_EQ(at.y, -V_PAD - row * (CELL_H + V_PAD)) << "cell " << i;
        if (startsRow) {
            EXPECT_FLOAT_EQ(at.x, startX) << "cell " << i;
        }
    }
    EXPECT_EQ(row + 1, grid.cells > 0 ? grid.rows : 1);
}

INSTANTIATE_TEST_SUITE_P(Grids, MyScrollViewGridTest,
                         ::testing::Values(GridCase{7, 3, 3}, GridCase{6, 3, 2}, GridCase{1, 3, 1}, GridCase{5, 2, 3},
                                           GridCase{4, 1, 4}, GridCase{0, 3, 0}));

TEST_F(MyScrollViewTest, AHeldFingerDragsTheContentFrameByFrame) {
    const MyScrollView& scroll = Build(7, 3.0f);
    Drag(5.0f, 4, false);
    EXPECT_TRUE(scroll.isPointerDown);
    // The movement is read a frame late: the first move shows one frame after it.
    EXPECT_FLOAT_EQ(Offset(), 15.0f);
    EXPECT_FLOAT_EQ(scroll.speed, 5.0f);
    engine.RunFrames(2);  // the finger stays down without moving
    EXPECT_FLOAT_EQ(Offset(), 20.0f);
    EXPECT_FLOAT_EQ(scroll.speed, 0.0f);
}

TEST_F(MyScrollViewTest, ReleasedInsideTheContentItGlidesOnLosingFivePercentPerFrame) {
    const MyScrollView& scroll = Build(7, 3.0f);
    Drag(5.0f, 4, true);
    EXPECT_FALSE(scroll.isPointerDown);
    const float released = Offset();
    EXPECT_FLOAT_EQ(released, 20.0f);

    const std::vector<float> offsets = Offsets(200);
    float previous = released;
    float expectedStep = 5.0f;
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_NEAR(offsets[k] - previous, expectedStep, 1e-3f) << "frame " << k;
        previous = offsets[k];
        expectedStep *= 0.95f;
    }
    // It comes to rest at 20 + 5 / 0.05 = 120, short of the bottom limit.
    EXPECT_NEAR(offsets.back(), 120.0f, 0.01f);
}

TEST_F(MyScrollViewTest, PulledPastTheTopAnUpwardPushIsSlowedByAPixelPerFrame) {
    const MyScrollView& scroll = Build(7, 3.0f);
    Drag(-20.0f, 4, false);
    ASSERT_FLOAT_EQ(Offset(), -60.0f);  // downwards nothing holds it back
    Vector2 at = MIDDLE + Vector2{0.0f, -80.0f};
    at.y += 5.0f;
    TouchMove(at);  // still moves by the last downward step
    ASSERT_FLOAT_EQ(Offset(), -80.0f);

    std::vector<float> offsets;
    for (int i = 0; i < 25; ++i) {
        at.y += 5.0f;
        TouchMove(at);
        offsets.push_back(Offset());
    }
    float previous = -80.0f;
    for (float offset : offsets) {
        EXPECT_FLOAT_EQ(offset - previous, previous < 0.0f ? 4.0f : 5.0f) << "from " << previous;
        previous = offset;
    }
    EXPECT_FLOAT_EQ(offsets.back(), 25.0f);  // 20 frames to reach the top, then 5 full ones
    EXPECT_TRUE(scroll.isPointerDown);
}

struct OverscrollCase {
    const char* name;
    float dy;
    float limit;
};

class MyScrollViewOverscrollTest : public MyScrollViewTest, public ::testing::WithParamInterface<OverscrollCase> {};

TEST_P(MyScrollViewOverscrollTest, ReleasedPastALimitItEasesBackToIt) {
    Build(7, 3.0f);
    Drag(GetParam().dy, 8, true);
    const float limit = GetParam().limit;
    float excess = Offset() - limit;
    ASSERT_GT(std::abs(excess), 30.0f);

    // A sixth of what is left each frame (10 x 1/60), from the side it was released on.
    const std::vector<float> offsets = Offsets(120);
    for (std::size_t k = 0; k < 10; ++k) {
        const float now = offsets[k] - limit;
        EXPECT_NEAR(now, excess * 5.0f / 6.0f, 1e-3f) << "frame " << k;
        excess = now;
    }
    EXPECT_NEAR(offsets.back(), limit, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Limits, MyScrollViewOverscrollTest,
                         ::testing::Values(OverscrollCase{"PastTheTop", -12.0f, 0.0f},
                                           OverscrollCase{"PastTheBottom", 30.0f, 140.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
