#include "src/schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "support/EngineFrames.h"

namespace {

using engine::GameObject;
using engine::Time;
using vexmoor::testsupport::RunFrames;

struct Fired {
    int frame;
    std::string what;  // "<label>.<method>"
};
// Every call by name lands here, so calls of a destroyed component stay visible.
std::vector<Fired>* fired = nullptr;

class SchedulerTestTarget : public engine::Component {
public:
    explicit SchedulerTestTarget(std::string name = "target") : label(std::move(name)) {}
    std::string label;
    std::function<void(SchedulerTestTarget&)> onUpdate;  // runs in every Update
    std::function<void(SchedulerTestTarget&)> onFire;    // runs inside every call of Fire

    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    // The call is recorded before onFire runs, so a callback that cancels or requests calls cannot
    // change what is logged for the current one.
    void Fire() {
        Record("Fire");
        if (onFire) onFire(*this);
    }
    void Other() { Record("Other"); }

private:
    void Record(const char* method) const {
        // The label keeps components apart: Fire on a target labelled "first" is stored as
        // "first.Fire", with the frame that is running at that moment.
        if (fired != nullptr) fired->push_back({Time::FrameCount(), label + "." + method});
    }
};

// Calls are requested by these strings, so they must match the names the tests pass. "Missing" and
// "AlsoMissing" are not registered, and the unknown-name cases depend on that.
VEX_REGISTER(SchedulerTestTarget) {
    type.Method("Fire", &SchedulerTestTarget::Fire);
    type.Method("Other", &SchedulerTestTarget::Other);
}

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { fired = &calls; }
    // Runs before the members are destroyed, so anything called while the engine shuts down is no
    // longer recorded.
    void TearDown() override { fired = nullptr; }

    SchedulerTestTarget& MakeTarget(std::string label = "target") {
        return GameObject::Create(label).AddComponent<SchedulerTestTarget>(label);
    }
    // Frames on which `what` was called, one entry per call.
    std::vector<int> FramesOf(const std::string& what) const {
        std::vector<int> frames;
        for (const Fired& call : calls)
            if (call.what == what) frames.push_back(call.frame);
        return frames;
    }

    // Declared before the engine and so destroyed after it, which keeps the list alive for as long
    // as components may exist.
    std::vector<Fired> calls;
    engine::Engine engine{{.headless = true, .frameTimeSeconds = 1.0 / 60.0}};
};

struct ScheduleCase {
    // Also becomes the suffix of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    std::string name;
    int requestFrame;  // requested from Update of this frame; 0: before the first frame
    float delay;
    bool repeating;
    // Read only when repeating is true; one-shot rows pass 0.
    float repeat;
    float timeScale;
    // Real seconds per frame. Game time moves by this times timeScale, so 0.02 at scale 0.5 adds
    // 0.01 a frame.
    double frameSeconds;
    int frames;
    std::vector<int> expectedFrames;
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerTimingTest : public SchedulerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(SchedulerTimingTest, FiresOnTheExpectedFrames) {
    const ScheduleCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    SchedulerTestTarget& target = MakeTarget();
    auto request = [&c](SchedulerTestTarget& self) {
        if (c.repeating)
            self.InvokeRepeating("Fire", c.delay, c.repeat);
        else
            self.Invoke("Fire", c.delay);
    };
    if (c.requestFrame == 0) request(target);
    target.onUpdate = [&](SchedulerTestTarget& self) {
        if (Time::FrameCount() == c.requestFrame) request(self);
    };
    RunFrames(engine, c.frames, c.frameSeconds);
    EXPECT_EQ(FramesOf("target.Fire"), c.expectedFrames);
    // A one-shot call ends when it fires; a pending one (or a repeating one) is still invoking.
    EXPECT_EQ(target.IsInvoking("Fire"), c.repeating || c.expectedFrames.empty());
}

// A frame length in seconds, not a rate.
constexpr double FPS_60 = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTimingTest,
    ::testing::Values(
        // --- one-shot calls
        ScheduleCase{"DelayZeroFromUpdateFiresTheSameFrame", 3, 0.0f, false, 0, 1.0f, FPS_60, 6, {3}},
        ScheduleCase{"DelayZeroBeforeTheFirstFrame", 0, 0.0f, false, 0, 1.0f, FPS_60, 3, {1}},
        ScheduleCase{"NegativeDelayCountsAsZero", 2, -1.0f, false, 0, 1.0f, FPS_60, 4, {2}},
        // 0.1 s at 60 fps: the first frame whose game time reaches the due time.
        ScheduleCase{"TenthOfASecondBeforeTheFirstFrame", 0, 0.1f, false, 0, 1.0f, FPS_60, 10, {6}},
        ScheduleCase{"TenthOfASecondFromUpdate", 1, 0.1f, false, 0, 1.0f, FPS_60, 10, {7}},
        // A due time exactly on a frame fires on that frame, although 0.05f is a hair above 0.05.
        ScheduleCase{"DueExactlyOnAFrame", 0, 0.05f, false, 0, 1.0f, 0.025, 4, {2}},
        ScheduleCase{"HalfScaleTakesTwiceTheFrames", 0, 0.05f, false, 0, 0.5f, 0.02, 8, {5}},
        ScheduleCase{"ScaleZeroNeverFires", 0, 0.1f, false, 0, 0.0f, FPS_60, 30, {}},
        // --- repeating calls
        // Due times stay on the 0.05 grid (0.05, 0.10, 0.15, ...) instead of drifting with the frames.
        ScheduleCase{"RepeatingWithoutDrift", 0, 0.05f, true, 0.05f, 1.0f, 0.02, 15, {3, 5, 8, 10, 13, 15}},
        ScheduleCase{"RepeatingAt60Fps", 0, 0.05f, true, 0.05f, 1.0f, FPS_60, 18, {3, 6, 9, 12, 15, 18}},
        // Shorter periods than frames: once per frame, missed periods are skipped, not caught up.
        ScheduleCase{"RepeatingFasterThanFrames", 0, 0.01f, true, 0.01f, 1.0f, FPS_60, 6, {1, 2, 3, 4, 5, 6}},
        ScheduleCase{"RepeatingFromUpdate", 2, 0.0f, true, 0.04f, 1.0f, 0.02, 7, {2, 4, 6}},
        ScheduleCase{"RepeatingAtDoubleScale", 0, 0.05f, true, 0.05f, 2.0f, 0.02, 8, {2, 3, 4, 5, 7, 8}},
        ScheduleCase{"RepeatingAtScaleZeroNeverFires", 0, 0.05f, true, 0.05f, 0.0f, FPS_60, 30, {}},
        // A period of zero or less counts as the smallest time step: once per frame.
        ScheduleCase{"RepeatRateZero", 0, 0.0f, true, 0.0f, 1.0f, 0.02, 5, {1, 2, 3, 4, 5}},
        ScheduleCase{"RepeatRateNegativeAfterAHitch", 0, 0.0f, true, -1.0f, 1.0f, 1.0, 3, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.name; });

struct CancelCase {
    std::string name;
    // A name is matched within one component only; the same method name on another component is
    // left alone.
    std::optional<std::string> cancel;  // method name; nullopt: cancel everything
    std::vector<int> fireFrames;
    std::vector<int> otherFrames;
    // Expected IsInvoking answers right after the cancel, before more frames run.
    bool fireInvoking;
    bool otherInvoking;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerCancelTest : public SchedulerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SchedulerCancelTest, CancelsOnlyWhatItNames) {
    const CancelCase& c = GetParam();
    SchedulerTestTarget& target = MakeTarget();
    SchedulerTestTarget& bystander = MakeTarget("bystander");
    target.InvokeRepeating("Fire", 0.02f, 0.02f);
    target.Invoke("Fire", 0.05f);  // a second pending call of the same name
    target.InvokeRepeating("Other", 0.02f, 0.02f);
    bystander.InvokeRepeating("Fire", 0.02f, 0.02f);
    RunFrames(engine, 1, 0.02);

    if (c.cancel)
        target.CancelInvoke(*c.cancel);
    else
        target.CancelInvoke();
    EXPECT_EQ(target.IsInvoking("Fire"), c.fireInvoking);
    EXPECT_EQ(target.IsInvoking("Other"), c.otherInvoking);
    EXPECT_EQ(target.IsInvoking(), c.fireInvoking || c.otherInvoking);
    RunFrames(engine, 3, 0.02);

    EXPECT_EQ(FramesOf("target.Fire"), c.fireFrames);
    EXPECT_EQ(FramesOf("target.Other"), c.otherFrames);
    EXPECT_EQ(FramesOf("bystander.Fire"), (std::vector<int>{1, 2, 3, 4})) << "other components keep their calls";
    EXPECT_TRUE(bystander.IsInvoking("Fire"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerCancelTest,
    ::testing::Values(CancelCase{"ByName", "Fire", {1}, {1, 2, 3, 4}, false, true},
                      CancelCase{"All", std::nullopt, {1}, {1}, false, false},
                      CancelCase{"UnknownNameChangesNothing", "Missing", {1, 2, 3, 3, 4}, {1, 2, 3, 4}, true, true}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, OneShotIsInvokingUntilItFires) {
    SchedulerTestTarget& target = MakeTarget();
    EXPECT_FALSE(target.IsInvoking());
    target.Invoke("Fire", 0.03f);
    EXPECT_TRUE(target.IsInvoking("Fire"));
    EXPECT_FALSE(target.IsInvoking("Other"));
    RunFrames(engine, 1, 0.02);
    EXPECT_TRUE(target.IsInvoking("Fire"));
    RunFrames(engine, 1, 0.02);
    EXPECT_EQ(FramesOf("target.Fire"), std::vector<int>{2});
    EXPECT_FALSE(target.IsInvoking("Fire"));
    EXPECT_FALSE(target.IsInvoking());
}

TEST_F(SchedulerTest, RepeatingCallCanCancelItself) {
    SchedulerTestTarget& target = MakeTarget();
    target.onFire = [](SchedulerTestTarget& self) { self.CancelInvoke("Fire"); };
    target.InvokeRepeating("Fire", 0.0f, 0.02f);
    RunFrames(engine, 4, 0.02);
    EXPECT_EQ(FramesOf("target.Fire"), std::vector<int>{1});
    EXPECT_FALSE(target.IsInvoking());
}

// A call that schedules itself again with no delay would never let the frame end if it fired at
// once; calls requested while calls fire wait for the next frame.
TEST_F(SchedulerTest, CallRequestedWhileFiringWaitsForTheNextFrame) {
    SchedulerTestTarget& target = MakeTarget();
    target.onFire = [](SchedulerTestTarget& self) { self.Invoke("Fire", 0.0f); };
    target.Invoke("Fire", 0.0f);
    RunFrames(engine, 3, 0.02);
    EXPECT_EQ(FramesOf("target.Fire"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(target.IsInvoking("Fire"));
}

TEST_F(SchedulerTest, CallsDueInOneFrameFireByDueTimeThenRequestOrder) {
    SchedulerTestTarget& first = MakeTarget("first");
    SchedulerTestTarget& second = MakeTarget("second");
    second.Invoke("Other", 0.03f);
    first.Invoke("Fire", 0.01f);
    first.Invoke("Other", 0.03f);
    second.Invoke("Fire", 0.01f);
    RunFrames(engine, 1, 0.04);
    std::vector<std::string> order;
    for (const Fired& call : calls) order.push_back(call.what);
    EXPECT_EQ(order, (std::vector<std::string>{"first.Fire", "second.Fire", "second.Other", "first.Other"}));
}

enum class OwnerChange { Disable, Deactivate, Destroy };

struct OwnerCase {
    std::string name;
    OwnerChange change;
    std::vector<int> expectedFrames;
    friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class SchedulerOwnerTest : public SchedulerTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(SchedulerOwnerTest, CallsFollowTheOwnersLifetimeNotItsActivity) {
    const OwnerCase& c = GetParam();
    SchedulerTestTarget& target = MakeTarget();
    target.InvokeRepeating("Fire", 0.0f, 0.02f);
    target.Invoke("Other", 0.07f);
    RunFrames(engine, 1, 0.02);

    switch (c.change) {
        case OwnerChange::Disable:
            target.SetEnabled(false);
            break;
        case OwnerChange::Deactivate:
            target.Owner().SetActive(false);
            break;
        case OwnerChange::Destroy:
            GameObject::Destroy(target.Owner());  // takes effect at the next destroy flush
            break;
    }
    if (c.change != OwnerChange::Destroy) {
        EXPECT_TRUE(target.IsInvoking("Fire"));
    }
    RunFrames(engine, 4, 0.02);

    EXPECT_EQ(FramesOf("target.Fire"), c.expectedFrames);
    const bool survives = c.change != OwnerChange::Destroy;
    EXPECT_EQ(FramesOf("target.Other"), survives ? std::vector<int>{4} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerOwnerTest,
    ::testing::Values(OwnerCase{"DisabledComponentKeepsItsCalls", OwnerChange::Disable, {1, 2, 3, 4, 5}},
                      OwnerCase{"InactiveObjectKeepsItsCalls", OwnerChange::Deactivate, {1, 2, 3, 4, 5}},
                      // Frame 2 still fires (the object lives until that frame's destroy flush), then nothing.
                      OwnerCase{"DestroyedComponentLosesItsCalls", OwnerChange::Destroy, {1, 2}}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, UnknownMethodLogsAndSchedulesNothing) {
    SchedulerTestTarget& target = MakeTarget();
    engine::LogCapture capture;
    target.Invoke("Missing", 0.0f);
    target.InvokeRepeating("AlsoMissing", 0.0f, 0.02f);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "SchedulerTestTarget.Missing"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "SchedulerTestTarget.AlsoMissing"), 1u);
    EXPECT_FALSE(target.IsInvoking("Missing"));
    EXPECT_FALSE(target.IsInvoking());

    capture.Clear();
    RunFrames(engine, 3, 0.02);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Lines().empty()) << "nothing is retried later";
}

}  // namespace
