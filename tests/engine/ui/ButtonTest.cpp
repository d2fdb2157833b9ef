#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/debug/LogCapture.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::Color;
using engine::Vector2;

class ButtonTest : public ui_test::UiTest {
protected:
    ButtonTest() { button.onClick.Add(handler, "Clicked"); }

    [[nodiscard]] Color Tint() const { return image.tint; }

    // Members are initialised in declaration order and build on one another: the element needs the
    // canvas, and the image and button need the element. Keep this order when adding members.
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Play", canvas.Owner(), {100, 100, 200, 80});
    engine::Image& image = *object.GetComponent<engine::Image>();
    engine::Button& button = object.AddComponent<engine::Button>();
    ui_test::UiRecorder& handler = Record(engine::GameObject::Create("Handler"), "Handler");
    // The element spans x 100..300 and y 100..180, so this point is on it and OUTSIDE is well
    // clear of it.
    static constexpr Vector2 INSIDE{150, 140};
    static constexpr Vector2 OUTSIDE{600, 500};
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
    struct Case {
        const char* name;
        Vector2 down;
        std::vector<Vector2> moves;
        Vector2 up;
        bool interactable;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"inside", INSIDE, {}, {160, 150}, true, 1},
        {"released outside", INSIDE, {}, OUTSIDE, true, 0},
        {"pressed outside", OUTSIDE, {}, INSIDE, true, 0},
        {"out and back before the release", INSIDE, {OUTSIDE, {250, 120}}, {250, 120}, true, 1},
        {"not interactable", INSIDE, {}, INSIDE, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count below is compared with this case's clicks alone, so entries of earlier cases
        // have to go first.
        log.clear();
        button.interactable = c.interactable;
        TouchDown(c.down);
        for (const Vector2& to : c.moves) TouchMove(to);
        TouchUp(c.up);
        EXPECT_EQ(Count("Handler.Clicked"), c.clicks);
    }
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicksButPressCallsTheHandlers) {
    button.SetEnabled(false);
    Tap(INSIDE);
    EXPECT_EQ(Count("Handler.Clicked"), 0);
    button.SetEnabled(true);
    button.Press();
    EXPECT_EQ(Count("Handler.Clicked"), 1);
    EXPECT_TRUE(button.CallMethod("Press"));
    // The log isn't cleared in between, so this is the direct Press plus the one called by name.
    EXPECT_EQ(Count("Handler.Clicked"), 2);
}

TEST_F(ButtonTest, TheTintShowsTheStateAndLeavesTheImageColourAlone) {
    button.highlightedColor = {0.9f, 0.9f, 0.0f, 1.0f};
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    button.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    const Color authored{0.2f, 0.4f, 0.6f, 1.0f};
    image.color = authored;
    engine.RunFrame();
    EXPECT_EQ(Tint(), button.normalColor);

    TouchDown(INSIDE);
    EXPECT_EQ(button.CurrentState(), engine::Selectable::State::Pressed);
    EXPECT_EQ(Tint(), button.pressedColor);
    TouchMove(OUTSIDE);  // still held, but not over it
    EXPECT_EQ(Tint(), button.normalColor);
    TouchMove(INSIDE);
    EXPECT_EQ(Tint(), button.pressedColor);
    TouchUp(INSIDE);
    EXPECT_EQ(Tint(), button.normalColor);

    MouseTo(INSIDE);
    EXPECT_EQ(Tint(), button.highlightedColor);
    button.interactable = false;
    // interactable is a plain field, so writing it changes no colour by itself; the frame applies
    // the disabled tint.
    engine.RunFrame();
    EXPECT_EQ(Tint(), button.disabledColor);
    EXPECT_EQ(image.color, authored);
    // The authored colour and the tint multiply per channel: red 0.2 * 0.3 = 0.06, alpha 1.0 * 0.5
    // = 0.5.
    EXPECT_EQ(image.DrawColor(), authored * button.disabledColor);

    button.SetEnabled(false);
    // Disabling the component gives the normal tint back at once, without a frame in between.
    EXPECT_EQ(Tint(), button.normalColor);
}

TEST_F(ButtonTest, AnotherTargetGraphicTakesTheTint) {
    engine::GameObject& icon = MakeElement("Icon", object, {10, 10, 20, 20});
    button.targetGraphic = icon.GetComponent<engine::Image>();
    button.pressedColor = engine::Color::Red();
    // INSIDE misses the small icon, so the press lands on the button's own image while the tint
    // goes to the icon.
    TouchDown(INSIDE);
    EXPECT_EQ(icon.GetComponent<engine::Image>()->tint, engine::Color::Red());
    EXPECT_EQ(image.tint, engine::Color::White());
}

TEST_F(ButtonTest, AHandlerWithoutTargetIsLoggedAndTheFrameGoesOn) {
    // An entry without a target goes in front of the fixture's handler, so the handler is reached
    // only if the list runs past it.
    button.onClick.calls.insert(button.onClick.calls.begin(), engine::CallbackEntry{});
    engine::LogCapture capture;
    Tap(INSIDE);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "OnPointerClick on 'Play'"));
    EXPECT_EQ(Count("Handler.Clicked"), 0);  // the list stops at the broken entry
    engine.RunFrame();
    // With the empty entry gone the fixture's handler is first again, and the next click must
    // reach it: the earlier failure leaves nothing stuck.
    button.onClick.calls.erase(button.onClick.calls.begin());
    Tap(INSIDE);
    EXPECT_EQ(Count("Handler.Clicked"), 1);
}

}  // namespace
