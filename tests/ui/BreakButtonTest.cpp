#include "ui/BreakButton.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

// The middle of the rectangle SetUp gives the button: 1100 + 140 / 2 = 1170 and 40 + 140 / 2 =
// 110.
constexpr Vector2 ON_BUTTON{1170.0f, 110.0f};

// The brake button in the HUD's corner, working the shared brake flag.
class BreakButtonTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        brake = &Asset<BoolVariable>("Variables/BrakePressed");
        // The flag is an asset shared beyond this button, so each test starts it from a known
        // state.
        brake->Value = false;
        hud = &hudtest::MakeInactive("HUD");
        hudtest::MakeCanvas(*hud);
        engine::GameObject& object = hudtest::MakeInactive("BrakeButton", hud);
        hudtest::Place(object, {1100.0f, 40.0f, 140.0f, 140.0f});
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<BreakButton>();
        button->isBreakPresed = brake;
        // The HUD above is still inactive, so the button goes live only when the HUD does, with
        // its flag already wired.
        object.SetActive(true);
        hud->SetActive(true);
        engine_->RunFrame();
    }

    // One frame each.
    void Key(bool down) {
        // Goes in as a change of the button's state; the frame after it is when the brake button
        // gets to react.
        engine::InputSystem::Current()->PushButton(BreakButton::BRAKE_BUTTON, down);
        engine_->RunFrame();
    }
    void Finger(bool down) {
        if (down) {
            hudtest::TouchDown(*engine_, ON_BUTTON);
        } else {
            hudtest::TouchUp(*engine_, ON_BUTTON);
        }
    }

    BoolVariable* brake = nullptr;
    engine::GameObject* hud = nullptr;
    BreakButton* button = nullptr;
};

TEST_F(BreakButtonTest, AFingerOnTheButtonHoldsTheBrake) {
    hudtest::TouchDown(*engine_, {200.0f, 300.0f});  // elsewhere on the screen
    EXPECT_FALSE(brake->Value);
    hudtest::TouchUp(*engine_, {200.0f, 300.0f});

    Finger(true);
    EXPECT_TRUE(brake->Value);
    // No new input arrives in these frames, so the brake has to last without being pressed again.
    engine_->RunFrames(5);
    EXPECT_TRUE(brake->Value);
    Finger(false);
    EXPECT_FALSE(brake->Value);
}

// --- the key

enum class Act { KeyDown, KeyUp, FingerDown, FingerUp, Wait };

// One input and the flag expected right after it, so a scenario checks every transition and not
// just the end state.
struct Step {
    Act act;
    bool braking;  // after it
};

struct KeyScenario {
    std::string name;
    std::vector<Step> steps;
    friend void PrintTo(const KeyScenario& s, std::ostream* os) { *os << s.name; }
};

class BreakButtonKeyTest : public BreakButtonTest, public ::testing::WithParamInterface<KeyScenario> {};

TEST_P(BreakButtonKeyTest, TheKeysPressAndReleaseWorkTheBrakeBesideTheFinger) {
    int index = 0;
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.act) {
            case Act::KeyDown:
                Key(true);
                break;
            case Act::KeyUp:
                Key(false);
                break;
            case Act::FingerDown:
                Finger(true);
                break;
            case Act::FingerUp:
                Finger(false);
                break;
            case Act::Wait:
                engine_->RunFrames(5);
                break;
        }
        EXPECT_EQ(brake->Value, step.braking);
    }
}

// The two sources are not combined as "either one held": in the second scenario the flag reads
// true, true, false, false, false, although the key stays down until the last step.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, BreakButtonKeyTest,
    ::testing::Values(
        KeyScenario{"KeyHeld", {{Act::KeyDown, true}, {Act::Wait, true}, {Act::KeyUp, false}, {Act::Wait, false}}},
        // A held key does not put back a brake the finger let go of...
        KeyScenario{"FingerLetsGoWhileTheKeyIsHeld",
                    {{Act::KeyDown, true},
                     {Act::FingerDown, true},
                     {Act::FingerUp, false},
                     {Act::Wait, false},
                     {Act::KeyUp, false}}},
        // ...an idle key does not take away the finger's...
        KeyScenario{"IdleKey", {{Act::FingerDown, true}, {Act::Wait, true}, {Act::FingerUp, false}}},
        // ...but a release is a release.
        KeyScenario{"KeyLetsGoWhileTheFingerHolds",
                    {{Act::FingerDown, true}, {Act::KeyDown, true}, {Act::KeyUp, false}, {Act::FingerUp, false}}}),
    [](const ::testing::TestParamInfo<KeyScenario>& info) { return info.param.name; });

// The press happens while the component is disabled, so on enabling it finds a key that is down
// but no fresh press to act on.
TEST_F(BreakButtonTest, AKeyAlreadyHeldWhenTheButtonComesUpNeedsANewPress) {
    button->SetEnabled(false);
    Key(true);
    button->SetEnabled(true);
    engine_->RunFrames(3);
    EXPECT_FALSE(brake->Value);
    Key(false);
    EXPECT_FALSE(brake->Value);
    Key(true);
    EXPECT_TRUE(brake->Value);
}

// Covers both ways of going away: hiding the parent HUD, and disabling the component itself at the
// end.
TEST_F(BreakButtonTest, HidingTheButtonLetsGoOfTheKeysBrakeAndIgnoresTheKeyMeanwhile) {
    Key(true);
    ASSERT_TRUE(brake->Value);
    hud->SetActive(false);
    EXPECT_FALSE(brake->Value);
    // The key ends up down again while hidden, which sets up the check after the HUD returns.
    Key(false);
    Key(true);
    EXPECT_FALSE(brake->Value);

    // Shown again with the key still down: no brake until it is pressed anew.
    hud->SetActive(true);
    engine_->RunFrames(2);
    EXPECT_FALSE(brake->Value);
    Key(false);
    Key(true);
    EXPECT_TRUE(brake->Value);
    button->SetEnabled(false);
    EXPECT_FALSE(brake->Value);
}

// The key is pressed and released first, so its earlier brake is over and the finger alone holds
// the flag when the button is disabled.
TEST_F(BreakButtonTest, DisablingLeavesABrakeTheKeyDidNotSet) {
    Key(true);
    Key(false);
    Finger(true);
    ASSERT_TRUE(brake->Value);
    button->SetEnabled(false);
    EXPECT_TRUE(brake->Value);
}

}  // namespace
}  // namespace vexmoor
