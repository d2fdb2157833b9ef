#include "ui/ToastScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "src/schedule/Scheduler.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

// A canvas with the toast panel's text (tagged, hidden, a colour of its own) and the toast
// component on another object.
class ToastScriptTest : public ui_test::UiTest {
protected:
    ToastScriptTest() {
        panel.SetTag(std::string(Helpers::NO_CONNECTION));
        text.color = {0.2f, 0.4f, 0.6f, 0.0f};
        text.SetEnabled(false);
        engine.RunFrame();
    }

    // Runs frames until the text hides (at most `limit`), returning how many ran.
    int FramesUntilHidden(int limit) {
        int frames = 0;
        while (text.Enabled() && frames < limit) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& panel = MakeElement("InternetConnection", canvas.Owner(), {400, 300, 480, 120}, false);
    engine::Text& text = panel.AddComponent<engine::Text>();
    engine::GameObject& host = engine::GameObject::Create("Toast");
    ToastScript& toast = host.AddComponent<ToastScript>();
};

TEST_F(ToastScriptTest, AOneSecondToastFadesInHoldsFadesOutAndHides) {
    toast.showToast("Not Enough Coins!", 1);
    EXPECT_EQ(toast.ToastText.Get(), &text);
    EXPECT_EQ(text.text, "Not Enough Coins!");
    EXPECT_TRUE(text.Enabled());

    // Alpha right after the call and after every frame, until the text hides.
    std::vector<float> alpha{text.color.a};
    while (text.Enabled() && alpha.size() < 200) {
        engine.RunFrame();
        alpha.push_back(text.color.a);
        EXPECT_FLOAT_EQ(text.color.r, 0.2f);
        EXPECT_FLOAT_EQ(text.color.g, 0.4f);
        EXPECT_FLOAT_EQ(text.color.b, 0.6f);
    }
    // 0.5 s in, 1 s held, 0.5 s out: about 120 frames of 1/60 s, ending fully transparent.
    const int shown = static_cast<int>(alpha.size()) - 1;
    EXPECT_GE(shown, 119);
    EXPECT_LE(shown, 123);
    EXPECT_FALSE(text.Enabled());
    EXPECT_LE(alpha.back(), 0.0f);

    for (int k = 1; k < 29; ++k) EXPECT_GT(alpha[k], alpha[k - 1]) << "fading in, frame " << k;
    EXPECT_NEAR(alpha[0], 1.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(alpha[14], 0.5f, 0.01f);  // a quarter second in
    for (int k = 30; k <= 89; ++k) EXPECT_FLOAT_EQ(alpha[k], 1.0f) << "held, frame " << k;
    for (int k = 93; k < shown; ++k) EXPECT_LT(alpha[k], alpha[k - 1]) << "fading out, frame " << k;
    EXPECT_NEAR(alpha[shown - 15], 0.5f, 0.05f);  // a quarter second before the end
}

TEST_F(ToastScriptTest, TheHoldFollowsTheDuration) {
    toast.showToast("Check your internet connection.", 3);
    const int frames = FramesUntilHidden(400);
    EXPECT_GE(frames, 238);  // 0.5 + 3 + 0.5 s
    EXPECT_LE(frames, 243);
}

TEST_F(ToastScriptTest, ASecondToastTakesTheTextAtOnceAndTheFirstToEndHidesIt) {
    toast.showToast("first", 1);
    engine.RunFrames(60);
    toast.showToast("second", 3);
    EXPECT_EQ(text.text, "second");
    EXPECT_TRUE(text.Enabled());

    // The first sequence ends about 2 s after it began and hides the text under the second.
    const int frames = FramesUntilHidden(200);
    EXPECT_GE(frames, 57);
    EXPECT_LE(frames, 63);
    EXPECT_EQ(text.text, "second");

    // The second one runs on (to about 5 s) without showing it again.
    engine.RunFrames(60);
    EXPECT_FALSE(text.Enabled());
    EXPECT_EQ(engine.GetScheduler().RunningCount(toast), 1);
    engine.RunFrames(150);
    EXPECT_FALSE(text.Enabled());
    EXPECT_EQ(engine.GetScheduler().RunningCount(toast), 0);
}

TEST_F(ToastScriptTest, GetInstanceFindsRecordsAndReplacesAGoneInstance) {
    ToastScript::_Instance = nullptr;
    engine::GameObject& other = engine::GameObject::Create("OtherToast");
    ToastScript& second = other.AddComponent<ToastScript>();

    EXPECT_EQ(ToastScript::GetInstance(), &toast);  // the first in the scene
    EXPECT_EQ(ToastScript::_Instance.Get(), &toast);

    // A recorded one stays the answer while it lives, even when another comes first.
    ToastScript::_Instance = &second;
    EXPECT_EQ(ToastScript::GetInstance(), &second);

    engine::GameObject::Destroy(other);
    engine.RunFrame();
    EXPECT_EQ(ToastScript::GetInstance(), &toast);
    EXPECT_EQ(ToastScript::_Instance.Get(), &toast);

    engine::GameObject::Destroy(host);
    engine.RunFrame();
    EXPECT_EQ(ToastScript::GetInstance(), nullptr);
}

TEST_F(ToastScriptTest, WithoutTheTaggedPanelAToastRaisesTheNullReferenceError) {
    panel.SetTag("Untagged");
    EXPECT_THROW(toast.showToast("lost", 1), engine::NullReferenceError);
    EXPECT_FALSE(text.Enabled());
}

}  // namespace
}  // namespace vexmoor
