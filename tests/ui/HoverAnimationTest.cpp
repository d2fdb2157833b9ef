#include "ui/HoverAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

// A button on a canvas with the pulse on it; the pulse's settings are chosen per test before the
// first frame.
class HoverAnimationTest : public ui_test::UiTest {
protected:
    float Scale() const { return button.GetTransform().LocalScale().x; }
    // The scale after each of `frames` frames.
    std::vector<float> Frames(int frames) {
        std::vector<float> scales;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            scales.push_back(Scale());
        }
        return scales;
    }

    static constexpr Vector2 ON_BUTTON{640, 360};
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& button = MakeElement("Button", canvas.Owner(), {540, 310, 200, 100});
    HoverAnimation& hover = button.AddComponent<HoverAnimation>();
};

struct HoverCase {
    bool animateOnHover;
    float heldScale;
};

class HoverAnimationHoverTest : public HoverAnimationTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverAnimationHoverTest, AFingerOnTheButtonGrowsItInFiveLinearFramesAndLiftingItShrinksIt) {
    hover.animateOnHover = GetParam().animateOnHover;
    engine.RunFrame();
    ASSERT_FLOAT_EQ(Scale(), 1.0f);

    TouchDown(ON_BUTTON);
    std::vector<float> growing{Scale()};
    for (float s : Frames(6)) growing.push_back(s);
    const float held = GetParam().heldScale;
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(growing[k], 1.0f + (held - 1.0f) * static_cast<float>(k + 1) / 5.0f, 1e-4f) << "frame " << k;
    EXPECT_FLOAT_EQ(growing.back(), held);
    EXPECT_FLOAT_EQ(hover.finalScale.x, GetParam().animateOnHover ? 1.2f : 0.0f);

    TouchUp(ON_BUTTON);
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, HoverAnimationHoverTest,
                         ::testing::Values(HoverCase{true, 1.2f}, HoverCase{false, 1.0f}));

TEST_F(HoverAnimationTest, ActivationReturnsTheButtonToItsRestingScale) {
    hover.defaultScale = 0.9f;
    engine.RunFrame();
    button.SetActive(false);
    button.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    button.SetActive(true);
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_EQ(hover.initialScale, (engine::Vector3{0.9f, 0.9f, 0.9f}));
}

struct ClickCase {
    bool animateOnClick;
    float peak;
};

class HoverAnimationClickTest : public HoverAnimationTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HoverAnimationClickTest, AClickPulsesUpAndBackWhenAsked) {
    hover.animateOnHover = false;
    hover.animateOnClick = GetParam().animateOnClick;
    engine.RunFrame();

    Tap(ON_BUTTON);
    const std::vector<float> scales = Frames(15);
    EXPECT_FLOAT_EQ(*std::max_element(scales.begin(), scales.end()), GetParam().peak);
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, HoverAnimationClickTest,
                         ::testing::Values(ClickCase{true, 1.2f}, ClickCase{false, 1.0f}));

TEST_F(HoverAnimationTest, AClickPulseWaitsForARunningHoverGrowBeforeShrinking) {
    hover.animateOnClick = true;
    engine.RunFrame();

    // The mouse arrives during a 0.2 s hitch: the hover grow lasts 5 x 0.2 = 1 s of game time.
    input.PushMousePosition(ON_BUTTON);
    engine.RunFrameWithDelta(0.2);
    ASSERT_GT(Scale(), 1.0f);
    ASSERT_LT(Scale(), 1.1f);

    // Click while it still grows (the mouse stays on the button: no exit).
    input.PushMouseButton(0, true);
    engine.RunFrame();
    input.PushMouseButton(0, false);
    const std::vector<float> scales = Frames(90);

    // The hover grow ends about 0.75 s (45 frames) after the click; only then does the click's
    // shrink start, from the full hover scale, and it lands on the resting scale.
    int lastAtPeak = -1;
    for (int k = 0; k < static_cast<int>(scales.size()); ++k)
        if (scales[k] >= 1.2f - 1e-4f) lastAtPeak = k;
    EXPECT_GE(lastAtPeak, 42);
    EXPECT_LE(lastAtPeak, 48);
    for (int k = 0; k < lastAtPeak; ++k) EXPECT_GT(scales[k], 1.04f) << "frame " << k;
    ASSERT_LT(lastAtPeak + 5, static_cast<int>(scales.size()));
    EXPECT_FLOAT_EQ(scales[lastAtPeak + 5], 1.0f);
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
}

}  // namespace
}  // namespace vexmoor
