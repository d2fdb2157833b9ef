#include "engine/ui/RectTransform.h"
#include "src/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::Rect;
using engine::Vector2;
using ui_test::ExpectRect;

using RectTransformTest = ui_test::ScaledCanvasTest;

// The size is the anchor span plus sizeDelta, and the pivot sits at its point between the anchors
// plus anchoredPosition. For "stretch" at scale 0.5 the canvas is 2960 x 1440, so the size is 2860
// x 1400 with margins of 50 and 20 units, giving 25, 10, 1430 and 700 pixels. For "topright" the
// pivot is at (2950, 1430) and the left edge at 2750, or 1375 pixels.
TEST_F(RectTransformTest, AnchorsPivotAndSizeUnderAScaledCanvas) {
    struct Placement {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    const std::vector<Placement> placements = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}},
        {"corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {300, 150}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}},
        {"topright", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}},
        {"bottomband", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 120}},
    };
    struct Case {
        int width, height;
        const char* placement;
        Rect expected;  // screen pixels
    };
    const std::vector<Case> cases = {
        {1480, 720, "centre", {740, 360, 100, 50}},
        {1480, 720, "corner", {10, 15, 150, 75}},
        {1480, 720, "stretch", {25, 10, 1430, 700}},
        {1480, 720, "topright", {1375, 665, 100, 50}},
        {1480, 720, "bottomband", {10, 10, 1460, 60}},
        {1280, 720, "centre", {640, 360, 92.998f, 46.499f}},
        {1280, 720, "corner", {9.3f, 13.95f, 139.497f, 69.749f}},
        {1280, 720, "stretch", {23.25f, 9.3f, 1233.501f, 701.4f}},
        {1280, 720, "topright", {1182.352f, 668.851f, 92.998f, 46.499f}},
        {1280, 720, "bottomband", {9.3f, 9.3f, 1261.4f, 55.799f}},
        {1080, 2340, "centre", {540, 1170, 154.001f, 77.0f}},
        {1080, 2340, "corner", {15.4f, 23.1f, 231.001f, 115.501f}},
        {1080, 2340, "stretch", {38.5f, 15.4f, 1003.0f, 2309.2f}},
        {1080, 2340, "topright", {918.299f, 2255.3f, 154.001f, 77.0f}},
        {1080, 2340, "bottomband", {15.4f, 15.4f, 1049.2f, 92.4f}},
    };
    // The elements are placed once and then measured at several screen sizes, so layout has to be
    // worked out from the current size and not kept from the first one.
    for (const Placement& p : placements) {
        engine::RectTransform& rect = AddElement(p.name, canvas.Owner());
        rect.anchorMin = p.anchorMin;
        rect.anchorMax = p.anchorMax;
        rect.pivot = p.pivot;
        rect.anchoredPosition = p.anchoredPosition;
        rect.sizeDelta = p.sizeDelta;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        // The lookup goes by name, so a case's placement must match the name given to the element
        // above.
        const engine::Transform* found = canvas.GetTransform().Find(c.placement);
        ASSERT_NE(found, nullptr);
        ExpectRect(found->Owner().GetComponent<engine::RectTransform>()->GetScreenRect(), c.expected);
    }
}

// The panel covers 400 x 200 units from (100, 100). Its right half is therefore x 300..500 and y
// 100..300, which at scale 0.5 is 100 x 100 pixels from (150, 50). The badge hangs from that
// half's top-right corner at (500, 300), so it starts at (460, 280), or (230, 140) in pixels.
TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectangle) {
    engine::Screen::SetSize(1480, 720);  // scale 0.5
    engine::RectTransform& panel = AddElement("Panel", canvas.Owner());
    Place(panel, {100, 100, 400, 200});
    engine::RectTransform& rightHalf = AddElement("RightHalf", panel.Owner());
    rightHalf.anchorMin = {0.5f, 0.0f};
    rightHalf.anchorMax = {1.0f, 1.0f};
    rightHalf.sizeDelta = {0.0f, 0.0f};
    engine::RectTransform& badge = AddElement("Badge", rightHalf.Owner());
    badge.anchorMin = badge.anchorMax = {1.0f, 1.0f};
    badge.pivot = {1.0f, 1.0f};
    badge.sizeDelta = {40.0f, 20.0f};
    // No RectTransform: fills its parent.
    engine::GameObject& filler = engine::GameObject::Create("Filler");
    filler.GetTransform().SetParent(&rightHalf.GetTransform(), false);

    ExpectRect(rightHalf.GetScreenRect(), {150, 50, 100, 100});
    ExpectRect(rightHalf.GetRect(), {-100, -100, 200, 200});  // canvas units, origin at the pivot
    ExpectRect(badge.GetScreenRect(), {230, 140, 20, 10});
    ExpectRect(badge.GetRect(), {-40, -20, 40, 20});
    const std::optional<engine::ElementLayout> fill = engine::ComputeLayout(filler);
    ASSERT_TRUE(fill.has_value());
    ExpectRect(fill->ScreenBounds(), {150, 50, 100, 100});

    rightHalf.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 50.0f);
    // The anchors already span 200 units, so a width of 50 needs a sizeDelta of 50 - 200 = -150.
    // The centre stays at x 400, giving 375..425 units, or 187.5 and 25 pixels.
    EXPECT_NEAR(rightHalf.sizeDelta.x, -150.0f, 1e-4f);
    ExpectRect(rightHalf.GetScreenRect(), {187.5f, 50, 25, 100});
}

// Untransformed, the card covers x 150..250 and y 75..125 with its pivot at (200, 100). The steps
// below change one kind of transform at a time and reset the previous one, so the expected
// rectangles can be traced from these numbers.
TEST_F(RectTransformTest, TransformScaleRotationAndOffsetActAboutThePivot) {
    engine::Screen::SetSize(2960, 1440);  // scale 1
    engine::RectTransform& rect = AddElement("Card", canvas.Owner());
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {200.0f, 100.0f};
    rect.sizeDelta = {100.0f, 50.0f};
    engine::Transform& transform = rect.GetTransform();

    transform.SetLocalScale({2.0f, 2.0f, 1.0f});
    ExpectRect(rect.GetScreenRect(), {100, 50, 200, 100});

    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // For a turned element this is the box around its corners, so a quarter turn swaps width and
    // height about the same centre.
    ExpectRect(rect.GetScreenRect(), {175, 50, 50, 100});
    const auto corners = rect.GetScreenCorners();
    // The corner lies at (-50, -25) from the pivot; turned a quarter it is at (25, -50), which is
    // (225, 50) on screen.
    EXPECT_NEAR(corners[0].x, 225.0f, 0.01f);  // bottom-left turned a quarter anticlockwise
    EXPECT_NEAR(corners[0].y, 50.0f, 0.01f);

    // Turning about the up axis, seen from the front, narrows it (a spinning card).
    transform.SetLocalEulerAngles({0.0f, 60.0f, 0.0f});
    // The width shrinks by the cosine of the angle: 100 * 0.5 = 50. The height is unaffected.
    ExpectRect(rect.GetScreenRect(), {175, 75, 50, 50});
    transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    EXPECT_NEAR(rect.GetScreenRect().width, 0.0f, 0.01f);
    // Without any width the mapping to the screen can't be inverted, so there is no local point to
    // return.
    EXPECT_FALSE(rect.ScreenPointToLocal({200.0f, 100.0f}).has_value());  // squashed to a line

    transform.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    transform.SetLocalPosition({30.0f, -20.0f, 0.0f});  // what position tweens of interface objects move
    ExpectRect(rect.GetScreenRect(), {180, 55, 100, 50});
    // The pivot has moved to (230, 80), and local coordinates are measured from it, so this point
    // maps to zero.
    const std::optional<Vector2> local = rect.ScreenPointToLocal({230.0f, 80.0f});
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 0.0f, 1e-4f);
    EXPECT_NEAR(local->y, 0.0f, 1e-4f);
    EXPECT_TRUE(rect.ContainsScreenPoint({180.5f, 55.5f}));
    EXPECT_FALSE(rect.ContainsScreenPoint({179.0f, 80.0f}));
}

// With no canvas above it there is no parent rectangle for the stretched anchors to add to, so the
// size is sizeDelta alone. The pivot at the top-left puts the bottom at -30. Screen queries give
// an empty rectangle or no value instead of failing.
TEST_F(RectTransformTest, OutsideACanvasOnlyTheSizeIsKnown) {
    engine::GameObject& loose = engine::GameObject::Create("Loose");
    auto& rect = loose.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {80.0f, 30.0f};
    ExpectRect(rect.GetRect(), {0, -30, 80, 30});
    EXPECT_EQ(rect.GetScreenRect(), Rect{});
    EXPECT_FALSE(rect.ScreenPointToLocal({1.0f, 1.0f}).has_value());
    EXPECT_FALSE(engine::ComputeLayout(loose).has_value());
}

}  // namespace
