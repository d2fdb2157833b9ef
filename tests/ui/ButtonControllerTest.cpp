#include "ui/ButtonController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "support/HudTestSupport.h"
#include "ui/MyBtn.h"

namespace vexmoor {
namespace {

using engine::Vector2;

// Touch points at the centres of the two button areas. The left area starts at 20 and is 160 wide,
// so its centre is 20 + 80 = 100, and the right one gives 1100 + 80 = 1180. Move these together
// with the areas in SetUp, or the touches miss.
constexpr Vector2 ON_LEFT{100.0f, 100.0f};
constexpr Vector2 ON_RIGHT{1180.0f, 100.0f};

// A left and a right button in the bottom corners, read together by a controller.
class ButtonControllerTest : public testsupport::LevelTest {
protected:
    // The tree is put together while the HUD object is inactive, and the HUD is switched on last.
    // Both button references are therefore set on the controller before it can run, and the single
    // frame at the end lets everything start before a touch arrives.
    void SetUp() override {
        LevelTest::SetUp();
        engine::GameObject& hud = hudtest::MakeInactive("HUD");
        hudtest::MakeCanvas(hud);
        left = &Button(hud, "Left", {20.0f, 20.0f, 160.0f, 160.0f});
        right = &Button(hud, "Right", {1100.0f, 20.0f, 160.0f, 160.0f});
        engine::GameObject& object = hudtest::MakeInactive("Controller", &hud);
        controller = &object.AddComponent<ButtonController>();
        controller->LeftButton = left;
        controller->RightButton = right;
        object.SetActive(true);
        hud.SetActive(true);
        engine_->RunFrame();
    }

    // Returns a reference to a component that belongs to the new object, so the fixture's pointers
    // are borrowed and must not be deleted.
    static MyBtn& Button(engine::GameObject& hud, const std::string& name, engine::Rect area) {
        engine::GameObject& object = hudtest::MakeInactive(name, &hud);
        hudtest::Place(object, area);
        object.AddComponent<engine::Image>();
        MyBtn& button = object.AddComponent<MyBtn>();
        object.SetActive(true);
        return button;
    }

    MyBtn* left = nullptr;
    MyBtn* right = nullptr;
    ButtonController* controller = nullptr;
};

enum class Finger { LeftDown, LeftUp, RightDown, RightUp };

// One touch event with the state expected right after it: which buttons are held, and the
// controller's answer as -1, 0 or 1.
struct Step {
    Finger finger;
    bool leftHeld;
    bool rightHeld;
    int direction;
};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
    // GoogleTest picks this up to print the parameter by its name in failure messages.
    friend void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }
};

class ButtonControllerSequenceTest : public ButtonControllerTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(ButtonControllerSequenceTest, LeftIsMinusOneRightOneNeitherZeroAndLeftWinsATie) {
    EXPECT_EQ(controller->getPressedButton(), 0);
    int index = 0;
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // The left button is worked by finger 0, the right one by finger 1.
        switch (step.finger) {
            case Finger::LeftDown:
                hudtest::TouchDown(*engine_, ON_LEFT, 0);
                break;
            case Finger::LeftUp:
                hudtest::TouchUp(*engine_, ON_LEFT, 0);
                break;
            case Finger::RightDown:
                hudtest::TouchDown(*engine_, ON_RIGHT, 1);
                break;
            case Finger::RightUp:
                hudtest::TouchUp(*engine_, ON_RIGHT, 1);
                break;
        }
        EXPECT_EQ(left->buttonPressed, step.leftHeld);
        EXPECT_EQ(right->buttonPressed, step.rightHeld);
        EXPECT_EQ(controller->getPressedButton(), step.direction);
    }
}

// The two sequences are mirror images, so the tie is reached from both sides. In RightFirst the
// answer goes 1, then -1 once the left button joins, stays -1 when the right finger lifts, and
// ends at 0. Left wins even when it was pressed last.
INSTANTIATE_TEST_SUITE_P(Fingers, ButtonControllerSequenceTest,
                         ::testing::Values(Sequence{"LeftFirst",
                                                    {{Finger::LeftDown, true, false, -1},
                                                     {Finger::RightDown, true, true, -1},
                                                     {Finger::LeftUp, false, true, 1},
                                                     {Finger::RightUp, false, false, 0}}},
                                           Sequence{"RightFirst",
                                                    {{Finger::RightDown, false, true, 1},
                                                     {Finger::LeftDown, true, true, -1},
                                                     {Finger::RightUp, true, false, -1},
                                                     {Finger::LeftUp, false, false, 0}}}),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
