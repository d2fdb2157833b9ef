#include "player/TutorialHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "progress/PrefSave.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Time;

// The default handed to the preference lookup, so a key that was never written can be told from
// the stored 1.
constexpr int NOT_SEEN = -1;

// The tutorial scene: the HUD objects the handler looks for by tag, its authored views and
// panels, and the start event recorded.
class TutorialHandlerTest : public testsupport::LevelTest {
protected:
    // The base set-up runs first, and the whole scene stands before MakeHandler runs the first
    // frame, in which the handler already looks up the coin counter and the icons.
    void SetUp() override {
        LevelTest::SetUp();
        RecordEvents();
        coins = &Tagged("CoinsUI", "CoinsUI");
        icons = &Tagged("Icons", "IconsTag");
        levelStart = &Tagged("LevelStartPanel", "LevelStartingTag");
        tapToSkip = &Tagged("TapToSkip", "TapToSkip");
        firstView = &GameObject::Create("FirstView");  // authored shown; the handler hides it at once
        secondView = &Hidden("SecondView");
        important = &Hidden("ImportantPanel");
        running = &Hidden("RunningPanel");
        helpIcon = &Hidden("HelpIcon");
    }

    // The object stays active, which the handler's lookup by tag depends on: an inactive object is
    // not found.
    static GameObject& Tagged(const std::string& name, const std::string& tag) {
        GameObject& object = GameObject::Create(name);
        object.SetTag(tag);
        return object;
    }
    static GameObject& Hidden(const std::string& name) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        return object;
    }

    // The handler, through its first frame.
    TutorialHandler& MakeHandler() {
        GameObject& object = GameObject::Create("Tutorial");
        // Kept inactive while the fields are filled, so the handler has all its references before
        // activation lets it run.
        object.SetActive(false);
        TutorialHandler& handler = object.AddComponent<TutorialHandler>();
        handler.FirstView = firstView;
        handler.SecondView = secondView;
        handler.ImportantPanel = important;
        handler.RunningPanel = running;
        handler.HelpIcon = helpIcon;
        handler.GameRunningEvent = &Asset<GameEvent>("Events/GameStart");
        object.SetActive(true);
        engine_->RunFrame();
        // Taken after the first frame, so the offsets in the tests count from the handler's own
        // start and not from the scene's.
        started = Time::GameTimeAsDouble();
        return handler;
    }

    // A first visit through both views, back at normal speed for the intro.
    TutorialHandler& PlayThroughTheViews() {
        TutorialHandler& handler = MakeHandler();
        // Asks for more than the 0.4 s after which the first view freezes the game; RunUntil then
        // ends by itself because the scale is 0.
        RunUntil(0.45);
        EXPECT_TRUE(firstView->ActiveSelf());
        // The two button methods in the order a player meets them: the first leads to the second
        // view, the other closes that and sets the scale back to 1.
        handler.ResumeGameFirstTime();
        handler.ResumeThirdTime();
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        return handler;
    }

    // Runs frames until `seconds` of game time have passed since the handler's first frame, or
    // until time is stopped (game time then stands still for good).
    void RunUntil(double seconds) {
        while (Time::GameTimeAsDouble() - started < seconds - 1e-6 && Time::TimeScale() > 0.0f) engine_->RunFrame();
    }

    // Runs frames for `seconds` of real time (frames go on while game time stands still).
    void RunReal(double seconds) { engine_->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    static int Seen() { return PrefSave::GetInt(Helpers::FIRST_TIME_TUTORIAL, NOT_SEEN); }
    static void MarkSeen() { PrefSave::SetInt(Helpers::FIRST_TIME_TUTORIAL, 1); }

    GameObject* coins = nullptr;
    GameObject* icons = nullptr;
    GameObject* levelStart = nullptr;
    GameObject* tapToSkip = nullptr;
    GameObject* firstView = nullptr;
    GameObject* secondView = nullptr;
    GameObject* important = nullptr;
    GameObject* running = nullptr;
    GameObject* helpIcon = nullptr;
    // Game time at the end of the handler's first frame, written by MakeHandler and read by
    // RunUntil.
    double started = 0.0;
};

// --- first visit

TEST_F(TutorialHandlerTest, FirstVisitHidesTheHudTakesTapToSkipAwayAndFreezesOnTheFirstViewAfterFourTenths) {
    TutorialHandler& handler = MakeHandler();
    EXPECT_FALSE(coins->ActiveSelf());
    EXPECT_FALSE(icons->ActiveSelf());
    EXPECT_FALSE(firstView->ActiveSelf());
    EXPECT_EQ(handler.coinUI.Get(), coins);
    EXPECT_EQ(handler.IconsUI.Get(), icons);
    EXPECT_TRUE(tapToSkip->ActiveSelf()) << "the first poll comes 0.02 s later";

    // At 60 frames a second the 0.02 s poll falls due between the first and second frame, so 0.04
    // s is enough for it to have run.
    RunUntil(0.04);
    EXPECT_FALSE(tapToSkip->ActiveSelf());
    EXPECT_EQ(handler.TapToSkipTag.Get(), tapToSkip);
    EXPECT_FALSE(handler.IsInvoking("GetTapToSkip")) << "polling stops once found";

    // The checks at 0.38 and 0.42 bracket the 0.4 s delay: nothing has happened just before it,
    // and the view is up and time stopped just after it.
    RunUntil(0.38);
    EXPECT_FALSE(firstView->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    RunUntil(0.42);
    EXPECT_TRUE(firstView->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_NEAR(Time::GameTimeAsDouble() - started, 0.4, 0.02) << "frozen on the first frame after 0.4 s";
    // RunUntil would return at once at scale 0, so 120 frames are run by real time to show that
    // nothing ends the freeze on its own.
    RunReal(2.0);
    EXPECT_TRUE(firstView->ActiveSelf()) << "frozen until its button";
    EXPECT_EQ(Seen(), NOT_SEEN) << "only the instruction panel marks the tutorial as seen";
}

TEST_F(TutorialHandlerTest, ViewsLeadFromTheFirstToTheSecondAndBackToTheRunningGame) {
    // Either button method must leave the second view in the same way, so the whole path is run
    // once for each.
    for (const char* secondButton : {"ResumeGameSecondTime", "ResumeThirdTime"}) {
        SCOPED_TRACE(secondButton);
        // Puts back what the previous pass hid. The tagged objects must be active again or the new
        // handler could not find them, and the scale must be 1 for its delays to run.
        for (GameObject* object : {coins, icons, levelStart, tapToSkip, firstView}) object->SetActive(true);
        secondView->SetActive(false);
        Time::SetTimeScale(1.0f);
        TutorialHandler& handler = MakeHandler();
        RunUntil(0.45);
        ASSERT_TRUE(firstView->ActiveSelf());

        ASSERT_TRUE(handler.CallMethod("ResumeGameFirstTime"));
        EXPECT_FALSE(firstView->ActiveSelf());
        EXPECT_TRUE(secondView->ActiveSelf());
        EXPECT_TRUE(coins->ActiveSelf());
        EXPECT_TRUE(icons->ActiveSelf());
        // The poll had hidden this object before the freeze; the first button brings it back and
        // hides the level start panel instead.
        EXPECT_TRUE(tapToSkip->ActiveSelf());
        EXPECT_FALSE(levelStart->ActiveSelf());
        EXPECT_EQ(handler.LevelStartingTag.Get(), levelStart);
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "still frozen on the second view";

        ASSERT_TRUE(handler.CallMethod(secondButton));
        EXPECT_FALSE(firstView->ActiveSelf());
        EXPECT_FALSE(secondView->ActiveSelf());
        EXPECT_TRUE(coins->ActiveSelf());
        EXPECT_TRUE(icons->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // The old handler goes, and a frame passes, before the next pass makes its own, so two of
        // them do not work on the same views.
        GameObject::Destroy(handler.Owner());
        engine_->RunFrame();
    }
}

TEST_F(TutorialHandlerTest, TapToSkipIsPolledUntilItAppears) {
    tapToSkip->SetActive(false);  // not up yet: an inactive object is not found
    TutorialHandler& handler = MakeHandler();
    // Stays below 0.4 s, because the freeze on the first view would stop game time and the polling
    // with it.
    RunUntil(0.3);
    EXPECT_TRUE(handler.IsInvoking("GetTapToSkip"));
    EXPECT_EQ(handler.TapToSkipTag.Get(), nullptr);

    tapToSkip->SetActive(true);
    // Another 0.03 s leaves room for one more 0.02 s poll, which now finds the object, hides it
    // and ends the polling.
    RunUntil(0.33);
    EXPECT_FALSE(tapToSkip->ActiveSelf());
    EXPECT_EQ(handler.TapToSkipTag.Get(), tapToSkip);
    EXPECT_FALSE(handler.IsInvoking("GetTapToSkip"));
}

TEST_F(TutorialHandlerTest, AHudWithoutTheCoinCounterFailsTheFirstFrameWithTheNullReferenceError) {
    GameObject::Destroy(*coins);
    engine_->RunFrame();
    // The capture has to exist before MakeHandler, since the error is logged during the first
    // frame that MakeHandler runs.
    engine::LogCapture log;
    TutorialHandler& handler = MakeHandler();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TutorialHandler.Start"));
    EXPECT_TRUE(icons->ActiveSelf()) << "the first frame stopped at the missing object";
    // The failed start scheduled nothing: neither the poll for the skip prompt nor the delayed
    // first view is pending.
    EXPECT_FALSE(handler.IsInvoking());
}

// --- the instruction panel and the run

TEST_F(TutorialHandlerTest, TheInstructionPanelFreezesTheGameOnceAndMarksTheTutorialSeen) {
    TutorialHandler& handler = PlayThroughTheViews();

    ASSERT_TRUE(handler.CallMethod("TutorialPauseAfterDelay"));
    // RunUntil counts from the handler's first frame, so the moment of the request is turned into
    // such an offset. The checks 0.18 s and 0.22 s later bracket the 0.2 s delay.
    const double asked = Time::GameTimeAsDouble() - started;
    RunUntil(asked + 0.18);
    EXPECT_FALSE(important->ActiveSelf());
    EXPECT_EQ(Seen(), NOT_SEEN);
    RunUntil(asked + 0.22);
    EXPECT_TRUE(important->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Seen(), 1);
    // Looks at the engine's preferences directly as well, to show the mark went further than
    // PrefSave.
    EXPECT_EQ(engine::Prefs::GetInt(Helpers::FIRST_TIME_TUTORIAL, NOT_SEEN), 1);

    handler.TutorialContinueGame();
    ASSERT_FALSE(important->ActiveSelf());
    handler.TutorialPauseGame();  // a second trigger on the way
    EXPECT_FALSE(important->ActiveSelf());
    // Not compared with 1, because continuing has just started the slow motion at 0.6.
    EXPECT_NE(Time::TimeScale(), 0.0f);
}

TEST_F(TutorialHandlerTest, ASecondVisitShowsNothingAndNeverFreezes) {
    // Must come before MakeHandler, since the handler decides in its first frame whether to run
    // the tutorial.
    MarkSeen();
    TutorialHandler& handler = MakeHandler();
    EXPECT_FALSE(firstView->ActiveSelf());
    EXPECT_TRUE(coins->ActiveSelf());
    EXPECT_TRUE(icons->ActiveSelf());
    EXPECT_FALSE(handler.IsInvoking());

    RunUntil(1.0);
    EXPECT_FALSE(firstView->ActiveSelf());
    EXPECT_TRUE(tapToSkip->ActiveSelf()) << "no polling";
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // Tries both ways to the panel: the delayed one, given 0.5 s for its 0.2 s delay, and then the
    // direct one. The mark stops both.
    handler.TutorialPauseAfterDelay();
    RunUntil(1.5);
    handler.TutorialPauseGame();
    EXPECT_FALSE(important->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Seen(), 1);
}

TEST_F(TutorialHandlerTest, ContinuingStartsTheRunInSlowMotionThatEasesBackInThirtySixSteps) {
    TutorialHandler& handler = PlayThroughTheViews();
    handler.TutorialPauseGame();
    ASSERT_TRUE(important->ActiveSelf());
    ASSERT_TRUE(handler.CallMethod("TutorialContinueGame"));
    EXPECT_FALSE(important->ActiveSelf());
    EXPECT_TRUE(running->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.6f);
    // The physics step is scaled along with time: 0.6 * 0.02 = 0.012 s.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.6f * 0.02f);
    EXPECT_EQ(HeardCount("GameStart"), 1);

    struct Step {
        double at;  // game time since the press
        float scale;
    };
    std::vector<Step> steps;
    const double pressed = Time::GameTimeAsDouble();
    float last = Time::TimeScale();
    // 36 steps of 0.1 s take 3.6 s. With each up to a frame late that grows to about 4.2 s, so 5 s
    // sees them all and would also show a step too many.
    while (Time::GameTimeAsDouble() - pressed < 5.0) {
        engine_->RunFrame();
        const float scale = Time::TimeScale();
        ASSERT_FLOAT_EQ(Time::FixedDeltaTime(), scale * 0.02f) << "the physics step follows the scale";
        if (scale != last) steps.push_back({Time::GameTimeAsDouble() - pressed, scale});
        last = scale;
    }
    // From 0.6, 35 steps of 0.01 lead to about 0.95, and the 36th goes straight to 1.
    ASSERT_EQ(steps.size(), 36u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Each step comes on the first frame at or after its 0.1 s, so up to a frame late each.
        const double due = 0.1 * static_cast<double>(i + 1);
        // Never early, while lateness may add up: the tenth step is due at 1.0 s and may come as
        // late as about 1.167 s.
        EXPECT_GE(steps[i].at, due - 1e-6);
        EXPECT_LT(steps[i].at, due + 0.0167 * static_cast<double>(i + 1) + 1e-6);
        if (i + 1 < steps.size()) {
            EXPECT_NEAR(steps[i].scale, 0.6f + 0.01f * static_cast<float>(i + 1), 1e-4f);
        }
    }
    EXPECT_EQ(steps.back().scale, 1.0f) << "above 0.95 it snaps to normal speed";
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(HeardCount("GameStart"), 1);

    handler.TutorialContinueGame();
    EXPECT_EQ(HeardCount("GameStart"), 2) << "once per press";
}

TEST_F(TutorialHandlerTest, HelpTwiceFreezesOnTheInstructionPanelThenResumesAtNormalSpeed) {
    TutorialHandler& handler = PlayThroughTheViews();
    handler.TutorialPauseGame();
    handler.TutorialContinueGame();
    ASSERT_TRUE(handler.CallMethod("AddRunningPanel"));
    EXPECT_TRUE(running->ActiveSelf());
    EXPECT_TRUE(helpIcon->ActiveSelf());
    // The run began at about 0.4 s, so some 1.1 s of easing have passed: around ten steps, a scale
    // near 0.7. The help button is thus pressed in the middle of the ease-back.
    RunUntil(1.5);
    const float eased = Time::TimeScale();
    ASSERT_GT(eased, 0.6f);
    ASSERT_LT(eased, 1.0f);

    // Help opens the panel although the tutorial is already marked as seen, unlike
    // TutorialPauseGame, which the mark turns away.
    ASSERT_TRUE(handler.CallMethod("HelpPressed"));
    EXPECT_TRUE(important->ActiveSelf());
    EXPECT_FALSE(running->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    RunReal(1.0);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the ease-back waits while time stands still";

    ASSERT_TRUE(handler.CallMethod("HelpPressed"));
    EXPECT_FALSE(important->ActiveSelf());
    EXPECT_TRUE(running->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "normal speed, not the eased " << eased;
    // Another second of frames shows that no leftover step of the ease-back pulls the scale down
    // again.
    RunReal(1.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(HeardCount("GameStart"), 1) << "help never restarts the run";
}

}  // namespace
}  // namespace vexmoor
