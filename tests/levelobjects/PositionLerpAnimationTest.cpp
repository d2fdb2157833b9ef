// PositionLerpAnimation on an interface element: each activation puts it at initialPos, waits two
// frames' time, then slides it linearly to finalPos in animationSpeed * 0.03 s of game time;
// topbottomAnim makes the start height positive for good.
#include "levelobjects/PositionLerpAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "support/AmbientTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

class PositionLerpAnimationTest : public testsupport::AmbientTest {
protected:
    // A hidden element with the slide, shown by Show().
    PositionLerpAnimation& Element(Vector2 from, Vector2 to, float speed = 5.0f, bool topBottom = false) {
        element_ = &engine::GameObject::Create("Panel");
        element_->SetActive(false);
        rect_ = &element_->AddComponent<engine::RectTransform>();
        auto& slide = element_->AddComponent<PositionLerpAnimation>();
        slide.initialPos = from;
        slide.finalPos = to;
        slide.animationSpeed = speed;
        slide.topbottomAnim = topBottom;
        return slide;
    }
    void Show() { element_->SetActive(true); }
    void Hide() { element_->SetActive(false); }
    [[nodiscard]] Vector2 At() const { return rect_->anchoredPosition; }

    static void ExpectNear(Vector2 actual, Vector2 expected, const std::string& when) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << when;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << when;
    }

    engine::GameObject* element_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
};

TEST_F(PositionLerpAnimationTest, DefaultsAtConstruction) {
    const PositionLerpAnimation fresh;
    EXPECT_EQ(fresh.animationSpeed, 5.0f);
    EXPECT_FALSE(fresh.topbottomAnim);
}

// 0.15 s at the default speed, after a delay of two 0.02 s frames: samples along the way.
TEST_F(PositionLerpAnimationTest, SlidesLinearlyAfterTwoFramesTime) {
    const Vector2 from{-300, 40}, to{0, 10};
    Element(from, to);
    Step();  // the frame time before the element shows is 0.02 s
    Show();
    ExpectNear(At(), from, "on activation");
    Step(2);
    ExpectNear(At(), from, "through the delay");
    struct Sample {
        int frames;  // after the delay
        float progress;
    };
    const std::vector<Sample> samples{{1, 0.02f / 0.15f}, {3, 0.06f / 0.15f}, {5, 0.1f / 0.15f}, {8, 1.0f}, {20, 1.0f}};
    int done = 0;
    for (const Sample& sample : samples) {
        Step(sample.frames - done);
        done = sample.frames;
        ExpectNear(At(), from + (to - from) * sample.progress, std::to_string(sample.frames) + " frames in");
    }
}

TEST_F(PositionLerpAnimationTest, TheSpeedScalesTheDuration) {
    const Vector2 from{0, 0}, to{100, 0};
    Element(from, to, 10.0f);  // 0.3 s
    Step();
    Show();
    Step(2 + 5);
    ExpectNear(At(), {100.0f * 0.1f / 0.3f, 0}, "a third of the way");
    Step(10);
    ExpectNear(At(), to, "at the end");
}

// Each activation starts again from initialPos (made positive once and stored back), even when
// the last slide had not ended.
TEST_F(PositionLerpAnimationTest, EveryActivationStartsAgainWithAPositiveStartHeight) {
    const Vector2 to{0, 0};
    PositionLerpAnimation& slide = Element({25, -40}, to, 5.0f, true);
    Step();
    for (int activation = 0; activation < 3; ++activation) {
        Show();
        ExpectNear(At(), {25, 40}, "activation " + std::to_string(activation));
        EXPECT_EQ(slide.initialPos.y, 40.0f) << "stored back";
        Step(activation == 1 ? 4 : 12);  // the second is hidden mid-slide
        if (activation != 1) ExpectNear(At(), to, "slid in");
        Hide();
        Step();
    }
    // Without the flag a negative start height stays negative.
    PositionLerpAnimation& plain = Element({0, -40}, to);
    Show();
    ExpectNear(At(), {0, -40}, "without topbottomAnim");
    EXPECT_EQ(plain.initialPos.y, -40.0f);
}

TEST_F(PositionLerpAnimationTest, AnElementWithoutARectangleReportsTheFault) {
    errorsExpected = true;
    engine::GameObject& bare = engine::GameObject::Create("Bare");
    bare.SetActive(false);
    bare.AddComponent<PositionLerpAnimation>();
    bare.SetActive(true);
    Step(10);
    EXPECT_GE(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
