#include "ui/SliderController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

using Events = std::vector<std::string>;

// A slider over x 100..500, its value 0..1 reported to "Listener", springing back on release.
class SliderControllerTest : public ui_test::UiTest {
protected:
    SliderControllerTest() {
        slider.onValueChanged.Add(Record(engine::GameObject::Create("Listener"), "Listener"), "TakeFloat");
        engine.RunFrame();
    }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Slider", canvas.Owner(), {100, 100, 400, 40});
    engine::Slider& slider = object.AddComponent<engine::Slider>();
    SliderController& controller = object.AddComponent<SliderController>();
};

TEST_F(SliderControllerTest, FindsItsSliderOnCreation) {
    EXPECT_EQ(controller._Slider.Get(), &slider);
}

TEST_F(SliderControllerTest, ReleasingTheSliderSetsItBackToZeroAndTellsTheListeners) {
    TouchDown({300, 120});
    TouchMove({400, 120});
    EXPECT_FLOAT_EQ(slider.value, 0.75f) << "held: the slider follows the finger";
    TouchUp({400, 120});
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
    EXPECT_EQ(Only("Listener."), (Events{"Listener.TakeFloat=0.5", "Listener.TakeFloat=0.75", "Listener.TakeFloat=0"}));
}

TEST_F(SliderControllerTest, ReleasedOffTheSliderItStillSpringsBack) {
    TouchDown({200, 120});
    TouchMove({900, 600});
    TouchUp({900, 600});
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
}

}  // namespace
}  // namespace vexmoor
