// Canvases: the scale factor that fits the reference resolution to the screen, the size that
// follows from it, and canvases nested in another one.
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineUiTestSupport.h"

namespace {

using ui_test::ExpectRect;

using CanvasTest = ui_test::ScaledCanvasTest;

TEST_F(CanvasTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    const std::vector<Case> cases = {
        {2960, 1440, 0.5f, 1.0f},      {1480, 720, 0.5f, 0.5f},       {1280, 720, 0.5f, 0.464991f},
        {1920, 1080, 0.5f, 0.697486f}, {2960, 720, 0.0f, 1.0f},       {2960, 720, 1.0f, 0.5f},
        {5920, 1440, 0.5f, 1.414214f}, {1080, 2340, 0.5f, 0.770004f}, {2960, 720, 3.0f, 0.5f},  // match clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        engine::Screen::SetSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas.Size().x * c.expected, static_cast<float>(c.width), 0.01f);
    }
}
TEST_F(CanvasTest, AnInnerCanvasIsAnElementOfTheOuterOne) {
    engine::Screen::SetSize(1480, 720);
    engine::RectTransform& holder = AddElement("Holder", canvas.Owner());
    Place(holder, {200, 200, 400, 400});
    auto& inner = holder.Owner().AddComponent<engine::Canvas>();
    inner.referenceResolution = {100.0f, 100.0f};  // ignored: the outer canvas scales
    EXPECT_FALSE(inner.IsRootCanvas());
    EXPECT_TRUE(canvas.IsRootCanvas());
    ExpectRect(holder.GetScreenRect(), {100, 100, 200, 200});
    const std::vector<engine::Canvas*> roots = ui.RootCanvases();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], &canvas);
}

}  // namespace
