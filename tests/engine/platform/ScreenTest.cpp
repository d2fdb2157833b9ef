#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::Screen;

TEST(ScreenSizeTest, StartsAtTheDefaultSizeInEveryNewEngine) {
    {
        engine::Engine first{{.headless = true}};
        EXPECT_EQ(Screen::Width(), Screen::DEFAULT_WIDTH);
        EXPECT_EQ(Screen::Height(), Screen::DEFAULT_HEIGHT);
        EXPECT_FALSE(Screen::FullScreen());
        Screen::SetSize(640, 1136);
        Screen::SetFullScreen(true);
        EXPECT_EQ(Screen::Width(), 640);
        EXPECT_EQ(Screen::Height(), 1136);
    }
    engine::Engine second{{.headless = true}};
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FALSE(Screen::FullScreen());
}

// Without a window the request is only remembered: frames neither drop it nor change the size.
TEST(ScreenFullScreenTest, HeadlessRemembersTheRequestAcrossFrames) {
    engine::Engine engine{{.headless = true}};
    Screen::SetFullScreen(true);
    engine.RunFrames(3);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(Screen::Width(), Screen::DEFAULT_WIDTH);
    Screen::SetFullScreen(false);
    engine.RunFrames(1);
    EXPECT_FALSE(Screen::FullScreen());
}

// Width and height are limited separately: -20 x 300 becomes 1 x 300, with the valid height
// untouched.
struct SizeCase {
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
};

class ScreenSizeClampTest : public ::testing::TestWithParam<SizeCase> {
protected:
    engine::Engine engine{{.headless = true}};
};

TEST_P(ScreenSizeClampTest, SizesAreAtLeastOnePixel) {
    const SizeCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    EXPECT_EQ(Screen::Width(), c.expectedWidth);
    EXPECT_EQ(Screen::Height(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenSizeClampTest,
                         ::testing::Values(SizeCase{1, 1, 1, 1}, SizeCase{0, 0, 1, 1}, SizeCase{-20, 300, 1, 300},
                                           SizeCase{2560, -1, 2560, 1}));

}  // namespace
