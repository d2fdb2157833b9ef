#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineUiTestSupport.h"

namespace {

using engine::Vector2;
using Events = std::vector<std::string>;

// A slider over x 100..500 with a fill and a handle, its value 0..10 reported to "Volume".
class SliderTest : public ui_test::UiTest {
protected:
    SliderTest() {
        slider.maxValue = 10.0f;
        slider.fillRect = &Stretch(*MakeElement("Fill", object, {0, 0, 0, 0}).GetComponent<engine::RectTransform>());
        // The handle area has no RectTransform and so fills the slider, which lets the handle's
        // anchors be read as shares of the slider's whole width.
        engine::GameObject& handleArea = engine::GameObject::Create("Handle Area");
        handleArea.GetTransform().SetParent(&object.GetTransform(), false);
        engine::RectTransform& handle =
            *MakeElement("Handle", handleArea, {0, 0, 0, 0}).GetComponent<engine::RectTransform>();
        handle.pivot = {0.5f, 0.5f};
        // The handle is 20 units wide around its pivot and stretches over the full height. Its
        // horizontal anchors are left to the slider, which moves them with the value.
        handle.sizeDelta = {20.0f, 0.0f};
        handle.anchorMax.y = 1.0f;
        slider.handleRect = &handle;
        slider.targetGraphic = handle.GetComponent<engine::Image>();
        slider.onValueChanged.Add(Record(engine::GameObject::Create("Volume"), "Volume"), "TakeFloat");
        engine.RunFrame();
    }

    // Makes an element fill its parent on both axes; the slider then narrows the fill by moving
    // its anchors.
    static engine::RectTransform& Stretch(engine::RectTransform& rect) {
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {0.0f, 0.0f};
        return rect;
    }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Slider", canvas.Owner(), {100, 100, 400, 40});
    engine::Slider& slider = object.AddComponent<engine::Slider>();
};

// The value is (x - 100) / 400 * 10, so x 300 gives 5 and x 420 gives 8. The release at the last
// position changes nothing and adds no report.
TEST_F(SliderTest, PressingAndDraggingSetTheValueAndReportIt) {
    TouchDown({200, 120});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    TouchMove({300, 125});
    TouchMove({700, 125});  // past the end: clamped
    TouchMove({50, 90});    // before the start, and off the slider: the drag goes on
    TouchMove({420, 90});
    TouchUp({420, 90});
    EXPECT_EQ(Only("Volume."), (Events{"Volume.TakeFloat=2.5", "Volume.TakeFloat=5", "Volume.TakeFloat=10",
                                       "Volume.TakeFloat=0", "Volume.TakeFloat=8"}));
    EXPECT_FLOAT_EQ(slider.value, 8.0f);
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValue) {
    slider.SetValue(2.5f);
    const engine::RectTransform& fill = *slider.fillRect;
    const engine::RectTransform& handle = *slider.handleRect;
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    EXPECT_NEAR(fill.GetScreenRect().width, 100.0f, 1e-3f);
    // The handle's centre sits at 100 + 0.25 * 400 = 200.
    EXPECT_NEAR(handle.GetScreenRect().Center().x, 200.0f, 1e-3f);

    slider.direction = engine::SliderDirection::RightToLeft;
    // direction is a plain field, and setting even the same value makes the slider lay out its
    // parts again.
    slider.SetValue(2.5f);  // unchanged, but laid out the other way
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
    TouchDown({200, 120});
    // Measured from the right, x 200 is three quarters of the way: 1 - 0.25 = 0.75, or 7.5.
    EXPECT_FLOAT_EQ(slider.value, 7.5f);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndOnlyChangesAreReported) {
    slider.wholeNumbers = true;
    slider.SetValue(3.6f);
    slider.SetValue(4.2f);  // rounds to 4 again
    slider.SetValue(-3.0f);
    slider.SetValueWithoutNotify(7.0f);
    EXPECT_FLOAT_EQ(slider.value, 7.0f);
    // 3.6 is reported as 4 and -3 as 0. The second 4 is no change, and 7 was set without
    // notifying.
    EXPECT_EQ(Only("Volume."), (Events{"Volume.TakeFloat=4", "Volume.TakeFloat=0"}));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.7f);

    slider.value = 25.0f;  // written directly: brought into range quietly
    // The frame clamps the value to the maximum but reports nothing, as the count below confirms.
    engine.RunFrame();
    EXPECT_FLOAT_EQ(slider.value, 10.0f);
    EXPECT_EQ(Count("Volume.TakeFloat=10"), 0);

    EXPECT_TRUE(slider.CallMethod("SetValue", 2.0f));
    EXPECT_FLOAT_EQ(slider.value, 2.0f);
}

TEST_F(SliderTest, ANonInteractableSliderKeepsItsValue) {
    slider.interactable = false;
    TouchDown({300, 120});
    TouchMove({400, 120});
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
    EXPECT_EQ(Only("Volume."), Events{});
}

TEST_F(SliderTest, OtherComponentsOnTheSliderHearItsRelease) {
    // A spring-back: whatever else sits on the slider's object gets the same up event.
    Record(object, "Spring");
    TouchDown({300, 120});
    TouchUp({300, 120});
    EXPECT_EQ(Count("Spring.Down"), 1);
    EXPECT_EQ(Count("Spring.Up"), 1);
}

}  // namespace
