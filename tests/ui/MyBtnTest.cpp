// The steering button: held from the finger's press on it until that finger lifts, wherever the
// finger has moved to by then.
#include "ui/MyBtn.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

constexpr Vector2 ON_IT{100.0f, 100.0f};
constexpr Vector2 AWAY{640.0f, 500.0f};

struct PressCase {
    std::string name;
    Vector2 down;
    Vector2 up;
    bool heldWhileDown;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class MyBtnTest : public testsupport::LevelTest, public ::testing::WithParamInterface<PressCase> {
protected:
    // One button in the bottom-left corner of a screen-pixel canvas, after a first frame.
    MyBtn& MakeButton() {
        engine::GameObject& hud = hudtest::MakeInactive("HUD");
        hudtest::MakeCanvas(hud);
        engine::GameObject& object = hudtest::MakeInactive("Left", &hud);
        hudtest::Place(object, {20.0f, 20.0f, 160.0f, 160.0f});
        object.AddComponent<engine::Image>();
        MyBtn& button = object.AddComponent<MyBtn>();
        object.SetActive(true);
        hud.SetActive(true);
        engine_->RunFrame();
        return button;
    }
};

TEST_P(MyBtnTest, HeldFromThePressOnItUntilTheFingerLifts) {
    const PressCase& c = GetParam();
    MyBtn& button = MakeButton();
    EXPECT_FALSE(button.buttonPressed);
    hudtest::TouchDown(*engine_, c.down, 0);
    EXPECT_EQ(button.buttonPressed, c.heldWhileDown);
    hudtest::TouchUp(*engine_, c.up, 0);
    EXPECT_FALSE(button.buttonPressed);
}

INSTANTIATE_TEST_SUITE_P(Fingers, MyBtnTest,
                         ::testing::Values(PressCase{"LiftedOnIt", ON_IT, ON_IT, true},
                                           PressCase{"SlidOffBeforeLifting", ON_IT, AWAY, true},
                                           PressCase{"PressedElsewhere", AWAY, AWAY, false},
                                           PressCase{"PressedElsewhereLiftedOnIt", AWAY, ON_IT, false}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
