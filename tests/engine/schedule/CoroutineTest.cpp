#include "engine/schedule/Coroutine.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "src/schedule/Scheduler.h"
#include "support/EngineFrames.h"

namespace {

using engine::Coroutine;
using engine::CoroutineHandle;
using engine::GameObject;
using engine::Time;
using vexmoor::testsupport::RunFrames;

// Every recorded event reads "<frame> <what>", frame being Time::FrameCount() at that moment.
std::vector<std::string>* transcript = nullptr;

// Events are dropped while no transcript is set. TearDown clears the pointer before the fixture's
// members are destroyed, so nothing that happens during engine shutdown is recorded.
void Note(const std::string& what) {
    if (transcript != nullptr) transcript->push_back(std::to_string(Time::FrameCount()) + " " + what);
}

// Lives in a sequence's frame: tells when the frame is destroyed (finished, stopped or torn down).
struct FrameProbe {
    // Must point to a bool that outlives the coroutine frame, because the destructor writes
    // through it; null means nobody is told.
    bool* destroyed = nullptr;
    ~FrameProbe() {
        if (destroyed != nullptr) *destroyed = true;
    }
};

// Picks the awaitable used by WaitOnce, so that one sequence can serve every row of the timing
// tables.
enum class Wait { NextFrame, FixedStep, EndOfFrame, Seconds, RealSeconds, UntilTrue };

// Where Failing raises its null-reference error: in its own body after a wait, in a sequence it
// awaits, or in the predicate of a condition wait.
enum class Failure { InBody, InNestedSequence, InCondition };

class CoroutineTestRunner : public engine::Component {
public:
    // Off by default, so that tests comparing the whole log see sequence events alone.
    bool recordPhases = false;                           // note FixedUpdate/Update/LateUpdate
    // Lets a test act from inside a frame, mostly to start a sequence at a known frame. Whatever
    // the function captures by reference must live as long as frames are run.
    std::function<void(CoroutineTestRunner&)> onUpdate;  // runs in every Update
    bool flag = false;                                   // read by the condition waits
    int conditionChecks = 0;
    // Has to be assigned by the test from the result of StartCoroutine; SelfStopping reads it
    // after its first wait.
    CoroutineHandle own;  // the handle of SelfStopping, once started

    void FixedUpdate() override {
        if (recordPhases) Note("FixedUpdate");
    }
    void Update() override {
        // Noted before onUpdate runs, so a sequence started there logs its "begin" after "Update"
        // of the same frame.
        if (recordPhases) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordPhases) Note("LateUpdate");
    }

    // Suspends exactly once, between "begin" and "resumed", so the position of "resumed" in the
    // log shows the resume point of that kind of wait. The seconds matter to the two timed waits
    // alone.
    Coroutine WaitOnce(Wait wait, double seconds = 0) {
        Note("begin");
        switch (wait) {
            case Wait::NextFrame:
                co_await engine::WaitForNextFrame{};
                break;
            case Wait::FixedStep:
                co_await engine::WaitForFixedUpdate{};
                break;
            case Wait::EndOfFrame:
                co_await engine::WaitForEndOfFrame{};
                break;
            case Wait::Seconds:
                co_await engine::WaitForSeconds(seconds);
                break;
            case Wait::RealSeconds:
                co_await engine::WaitForSecondsRealtime(seconds);
                break;
            case Wait::UntilTrue:
                // The predicate holds from the start, which shows whether a true condition still
                // costs a frame.
                co_await engine::WaitUntil([] { return true; });
                break;
        }
        Note("resumed");
    }
    // Wraps WaitOnce so that the log shows when the awaiting caller goes on relative to the nested
    // sequence: "parent resumed" can follow only once WaitOnce has run to its end.
    Coroutine Parent(Wait wait, double seconds = 0) {
        Note("parent begin");
        co_await WaitOnce(wait, seconds);
        Note("parent resumed");
    }
    // Waits anew after each note, so several steps within one frame give several notes in that
    // frame if each wait is met by the very next step.
    Coroutine EveryStep(int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::WaitForFixedUpdate{};
            Note("after step");
        }
    }
    // The co_return is what makes this function a coroutine, as it has no co_await; without it the
    // body would be an ordinary function lacking a return value.
    Coroutine NoWait() {
        Note("body");
        co_return;
    }
    // The wait at the end keeps the parent alive past its start, so the test can also see that it
    // still suspends normally after a nested sequence that did not.
    Coroutine ParentOfNoWait() {
        Note("parent begin");
        co_await NoWait();
        Note("parent resumed");
        co_await engine::WaitForNextFrame{};
        Note("parent next frame");
    }
    // Notes `name` now and after every later frame's Update, until stopped.
    Coroutine Loop(std::string name, bool* destroyed) {
        // The name is taken by value, so the coroutine frame holds its own copy across the waits;
        // a reference to a temporary argument would dangle after the first suspension. The probe
        // is a local and is therefore destroyed together with the frame, even though the loop has
        // no exit.
        FrameProbe probe{destroyed};
        for (;;) {
            Note(name);
            co_await engine::WaitForNextFrame{};
        }
    }
    Coroutine Until() {
        // The predicate captures `this`, so it reads the component's current flag at each check
        // and counts the check even when the answer is false.
        co_await engine::WaitUntil([this] {
            ++conditionChecks;
            return flag;
        });
        Note("resumed");
    }
    // The mirror image of Until: it goes on once the flag is false, and counts its checks in the
    // same counter.
    Coroutine While() {
        co_await engine::WaitWhile([this] {
            ++conditionChecks;
            return flag;
        });
        Note("resumed");
    }
    Coroutine SelfStopping(bool* destroyed) {
        FrameProbe probe{destroyed};
        Note("begin");
        // This wait lets StartCoroutine return and the test store the handle in `own`; before it,
        // `own` would not yet name this sequence.
        co_await engine::WaitForNextFrame{};
        StopCoroutine(own);
        // The body is still executing when it stops itself, so it runs on to this suspension
        // point. The note below it would reveal a sequence that was resumed in spite of the stop.
        co_await engine::WaitForNextFrame{};
        Note("resumed after stopping itself");
    }
    Coroutine StopsAllOfItsComponent() {
        // Puts the stop into a later frame, when this sequence is being resumed. StopsAllAtOnce
        // covers the other case, a stop made during the sequence's very first run.
        co_await engine::WaitForNextFrame{};
        StopAllCoroutines();
        co_await engine::WaitForNextFrame{};
        Note("resumed after stopping all");
    }
    // Starts a sequence that stops every sequence of this component, this one included, while
    // this one's body is still running below it.
    Coroutine StartsAStopper() {
        Note("outer begin");
        StartCoroutine(StopsAllAtOnce());
        Note("outer goes on");
        co_await engine::WaitForNextFrame{};
        Note("outer resumed");
    }
    Coroutine StopsAllAtOnce() {
        // Runs before the first wait, nested inside the StartCoroutine call made by
        // StartsAStopper, so two unfinished bodies are on the call stack at this moment.
        StopAllCoroutines();
        co_await engine::WaitForNextFrame{};
        Note("stopper resumed");
    }
    Coroutine ThrowingChild() {
        co_await engine::WaitForNextFrame{};
        // Thrown one frame after the start, when the awaiting caller is itself suspended, so the
        // error has to end the caller as well as this child.
        engine::ThrowNullReference("Ref<CoroutineTestTarget>");
        Note("child after throw");
    }
    // Each branch meets the error after at least one suspension, so it is raised while a frame
    // runs and not inside StartCoroutine. "after failure" is noted only if the error failed to end
    // the sequence.
    Coroutine Failing(Failure failure) {
        Note("begin");
        switch (failure) {
            case Failure::InBody:
                co_await engine::WaitForNextFrame{};
                engine::ThrowNullReference("Ref<CoroutineTestTarget>");
                break;
            case Failure::InNestedSequence:
                co_await ThrowingChild();
                break;
            case Failure::InCondition:
                // The return type is spelled out because the lambda has no return statement and
                // would otherwise be deduced as returning void, which is no use as a condition.
                co_await engine::WaitUntil([]() -> bool { engine::ThrowNullReference("Ref<CoroutineTestTarget>"); });
                break;
        }
        Note("after failure");
    }
};

VEX_REGISTER(CoroutineTestRunner) {}

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &log; }
    void TearDown() override { transcript = nullptr; }

    CoroutineTestRunner& MakeRunner(std::string name = "Runner") {
        return GameObject::Create(std::move(name)).AddComponent<CoroutineTestRunner>();
    }
    // Frames on which `what` was noted.
    std::vector<int> FramesOf(const std::string& what) const {
        std::vector<int> frames;
        for (const std::string& entry : log) {
            const auto space = entry.find(' ');
            if (entry.substr(space + 1) == what) frames.push_back(std::stoi(entry.substr(0, space)));
        }
        return frames;
    }
    [[nodiscard]] bool IsRunning(CoroutineHandle handle) { return engine.GetScheduler().IsRunning(handle); }
    // A flag for a FrameProbe; it outlives the engine, which frees the frames still running.
    bool& NewFlag() { return flags.emplace_back(false); }

    // Declaration order matters: members are destroyed in reverse, so the engine goes first, while
    // the log and the flags its coroutine frames may write to still exist.
    std::vector<std::string> log;
    // A deque keeps references to its elements valid when more are added at the end, which NewFlag
    // relies on. A vector<bool> could not hand out a bool& at all.
    std::deque<bool> flags;
    engine::Engine engine{{.headless = true, .frameTimeSeconds = 1.0 / 60.0}};
};

TEST_F(CoroutineTest, BodyRunsAtOnceUpToItsFirstWait) {
    CoroutineTestRunner& runner = MakeRunner();
    const CoroutineHandle handle = runner.StartCoroutine(runner.WaitOnce(Wait::NextFrame));
    EXPECT_EQ(log, std::vector<std::string>{"0 begin"});
    EXPECT_TRUE(handle.IsSet());
    EXPECT_TRUE(IsRunning(handle));

    RunFrames(engine, 1, 0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"0 begin", "1 resumed"}));
    EXPECT_FALSE(IsRunning(handle));
}

TEST_F(CoroutineTest, BodyThatNeverWaitsRunsToTheEndAndReturnsNone) {
    CoroutineTestRunner& runner = MakeRunner();
    const CoroutineHandle handle = runner.StartCoroutine(runner.NoWait());
    EXPECT_EQ(log, std::vector<std::string>{"0 body"});
    // The sequence is already over when StartCoroutine returns, so there is nothing left to refer
    // to and the handle is unset.
    EXPECT_FALSE(handle.IsSet());
    EXPECT_EQ(engine.GetScheduler().RunningCount(runner), 0);
}

TEST_F(CoroutineTest, NestedSequenceThatNeverWaitsLetsTheCallerGoOnAtOnce) {
    CoroutineTestRunner& runner = MakeRunner();
    runner.StartCoroutine(runner.ParentOfNoWait());
    EXPECT_EQ(log, (std::vector<std::string>{"0 parent begin", "0 body", "0 parent resumed"}));
    RunFrames(engine, 1, 0.02);
    EXPECT_EQ(FramesOf("parent next frame"), std::vector<int>{1});
}

// One row of the resume-point table. The expected list is the complete log with engine phases
// included, so it fixes both the frame and the place within the frame.
struct ResumeCase {
    std::string name;
    Wait wait;
    double seconds;
    std::vector<std::string> expected;  // frames 1 to 3, started in Update of frame 1
    // GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the case by name
    // in failure messages instead of dumping its bytes.
    friend void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }
};

// Frames of 8 ms with 20 ms physics steps: the first step runs in frame 3.
constexpr double SHORT_FRAME = 0.008;

class CoroutineResumePointTest : public CoroutineTest, public ::testing::WithParamInterface<ResumeCase> {
protected:
    void Run(bool nested) {
        const ResumeCase& c = GetParam();
        CoroutineTestRunner& runner = MakeRunner();
        runner.recordPhases = true;
        runner.onUpdate = [&c, nested](CoroutineTestRunner& self) {
            if (Time::FrameCount() != 1) return;
            if (nested)
                self.StartCoroutine(self.Parent(c.wait, c.seconds));
            else
                self.StartCoroutine(self.WaitOnce(c.wait, c.seconds));
        };
        RunFrames(engine, 3, SHORT_FRAME);
    }
};

TEST_P(CoroutineResumePointTest, ResumesInItsPhase) {
    Run(false);
    EXPECT_EQ(log, GetParam().expected);
}

// A caller awaiting a nested sequence goes on in the phase in which the nested one finished.
TEST_P(CoroutineResumePointTest, NestedCallerResumesInTheSamePhase) {
    Run(true);
    std::vector<std::string> expected;
    // Derives the nested log from the plain one: "1 begin" gains "1 parent begin" before it, and
    // an entry such as "2 resumed" gains "2 parent resumed" right after it. Any engine phase
    // between the two would make the comparison fail.
    for (const std::string& entry : GetParam().expected) {
        const std::string frame = entry.substr(0, entry.find(' '));
        if (entry == "1 begin") expected.push_back("1 parent begin");
        expected.push_back(entry);
        if (entry.ends_with(" resumed")) expected.push_back(frame + " parent resumed");
    }
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoroutineResumePointTest,
    ::testing::Values(ResumeCase{"NextFrameAfterUpdate",
                                 Wait::NextFrame,
                                 0,
                                 {"1 Update", "1 begin", "1 LateUpdate", "2 Update", "2 resumed", "2 LateUpdate",
                                  "3 FixedUpdate", "3 Update", "3 LateUpdate"}},
                      // Frame 2 has no physics step, so the wait goes on until the step of frame 3.
                      ResumeCase{"FixedStepAfterTheNextStep",
                                 Wait::FixedStep,
                                 0,
                                 {"1 Update", "1 begin", "1 LateUpdate", "2 Update", "2 LateUpdate", "3 FixedUpdate",
                                  "3 resumed", "3 Update", "3 LateUpdate"}},
                      ResumeCase{"EndOfFrameAfterLateUpdate",
                                 Wait::EndOfFrame,
                                 0,
                                 {"1 Update", "1 begin", "1 LateUpdate", "1 resumed", "2 Update", "2 LateUpdate",
                                  "3 FixedUpdate", "3 Update", "3 LateUpdate"}},
                      // Zero seconds still waits for the next frame.
                      ResumeCase{"ZeroSecondsTakesOneFrame",
                                 Wait::Seconds,
                                 0,
                                 {"1 Update", "1 begin", "1 LateUpdate", "2 Update", "2 resumed", "2 LateUpdate",
                                  "3 FixedUpdate", "3 Update", "3 LateUpdate"}},
                      ResumeCase{"SecondsAfterUpdate",
                                 Wait::Seconds,
                                 0.01,
                                 {"1 Update", "1 begin", "1 LateUpdate", "2 Update", "2 LateUpdate", "3 FixedUpdate",
                                  "3 Update", "3 resumed", "3 LateUpdate"}},
                      // A condition that already holds is first checked in the next frame.
                      ResumeCase{"ConditionCheckedFromTheNextFrame",
                                 Wait::UntilTrue,
                                 0,
                                 {"1 Update", "1 begin", "1 LateUpdate", "2 Update", "2 resumed", "2 LateUpdate",
                                  "3 FixedUpdate", "3 Update", "3 LateUpdate"}}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

// One timed wait: its length, the time scale, the frame length, and the frames in which it starts
// and must resume.
struct SecondsCase {
    std::string name;
    double seconds;
    float timeScale;
    double frameSeconds;
    int startFrame;   // started from Update of this frame; 0: before the first frame
    int resumeFrame;  // 0: never
    Wait wait = Wait::Seconds;
    friend void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.name; }
};

class CoroutineSecondsTest : public CoroutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(CoroutineSecondsTest, ResumesOnTheFirstFrameThatReachesTheDueTime) {
    const SecondsCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    CoroutineTestRunner& runner = MakeRunner();
    CoroutineHandle handle;
    auto start = [&](CoroutineTestRunner& self) { handle = self.StartCoroutine(self.WaitOnce(c.wait, c.seconds)); };
    if (c.startFrame == 0) start(runner);
    runner.onUpdate = [&](CoroutineTestRunner& self) {
        if (Time::FrameCount() == c.startFrame) start(self);
    };
    RunFrames(engine, c.resumeFrame == 0 ? 40 : c.resumeFrame + 3, c.frameSeconds);

    EXPECT_EQ(FramesOf("resumed"), c.resumeFrame == 0 ? std::vector<int>{} : std::vector<int>{c.resumeFrame});
    EXPECT_EQ(IsRunning(handle), c.resumeFrame == 0);
}

constexpr double FPS_60 = 1.0 / 60.0;

// The wait counts from the time of the starting frame. At 60 frames per second 0.1 s is 6 frames,
// so a start in frame 1 resumes in frame 7. At half scale a frame adds 1/120 s, giving 12 frames
// and frame 13; at double scale it adds 1/30 s, giving 3 frames and frame 4. With 0.05 s frames, a
// start in frame 2 at 0.10 is due at 0.30, which is frame 6.
INSTANTIATE_TEST_SUITE_P(
    Table, CoroutineSecondsTest,
    ::testing::Values(SecondsCase{"TenthAt60Fps", 0.1, 1.0f, FPS_60, 1, 7},
                      // Scaled time: twice the frames at half scale, half at double.
                      SecondsCase{"TenthAtHalfScale", 0.1, 0.5f, FPS_60, 1, 13},
                      SecondsCase{"TenthAtDoubleScale", 0.1, 2.0f, FPS_60, 1, 4},
                      SecondsCase{"ZeroTakesOneFrame", 0.0, 1.0f, FPS_60, 1, 2},
                      SecondsCase{"ScaleZeroNeverEnds", 0.1, 0.0f, FPS_60, 1, 0},
                      // 0.1 + 0.2 is a hair above 0.3 in doubles; the due time is not.
                      SecondsCase{"DueExactlyOnAFrame", 0.2, 1.0f, 0.05, 2, 6},
                      SecondsCase{"StartedBeforeTheFirstFrame", 0.05, 1.0f, 0.025, 0, 2},
                      // Real time goes on whatever the scale, stopped included.
                      SecondsCase{"RealTenthAtHalfScale", 0.1, 0.5f, FPS_60, 1, 7, Wait::RealSeconds},
                      SecondsCase{"RealTenthWhileStopped", 0.1, 0.0f, FPS_60, 1, 7, Wait::RealSeconds},
                      SecondsCase{"RealZeroTakesOneFrame", 0.0, 0.0f, FPS_60, 1, 2, Wait::RealSeconds}),
    [](const ::testing::TestParamInfo<SecondsCase>& info) { return info.param.name; });

TEST_F(CoroutineTest, FixedStepWaitResumesAfterEveryStepOfAFrame) {
    CoroutineTestRunner& runner = MakeRunner();
    runner.recordPhases = true;
    runner.onUpdate = [](CoroutineTestRunner& self) {
        if (Time::FrameCount() == 1) self.StartCoroutine(self.EveryStep(3));
    };
    RunFrames(engine, 2, 0.05);  // frame 2 runs the steps at 0.06, 0.08 and 0.10
    std::vector<std::string> frame2;
    for (const std::string& entry : log)
        if (entry.starts_with("2 ")) frame2.push_back(entry.substr(2));
    EXPECT_EQ(frame2, (std::vector<std::string>{"FixedUpdate", "after step", "FixedUpdate", "after step", "FixedUpdate",
                                                "after step", "Update", "LateUpdate"}));
}

// One condition wait: which kind, the flag's value at the start, when it flips, and the expected
// resume frame and number of checks.
struct ConditionCase {
    std::string name;
    bool useWhile;
    bool initialFlag;
    int flipFrame;  // the flag is flipped in Update of this frame (0: never)
    int resumeFrame;
    int checks;  // condition evaluations, at most one per frame
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class CoroutineConditionTest : public CoroutineTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(CoroutineConditionTest, ResumesInTheFrameTheConditionIsMet) {
    const ConditionCase& c = GetParam();
    CoroutineTestRunner& runner = MakeRunner();
    runner.flag = c.initialFlag;
    runner.onUpdate = [&c](CoroutineTestRunner& self) {
        if (Time::FrameCount() == 1) self.StartCoroutine(c.useWhile ? self.While() : self.Until());
        if (Time::FrameCount() == c.flipFrame) self.flag = !self.flag;
    };
    RunFrames(engine, 6, 0.02);
    EXPECT_EQ(FramesOf("resumed"), std::vector<int>{c.resumeFrame});
    EXPECT_EQ(runner.conditionChecks, c.checks);
}

// Started in Update of frame 1, a wait is first checked in frame 2. A flag set in frame 4
// therefore takes the checks of frames 2, 3 and 4, three in all; one cleared in frame 3 takes two.
INSTANTIATE_TEST_SUITE_P(Table, CoroutineConditionTest,
                         ::testing::Values(ConditionCase{"UntilAlreadyTrue", false, true, 0, 2, 1},
                                           ConditionCase{"UntilSetInUpdate", false, false, 4, 4, 3},
                                           ConditionCase{"WhileClearedInUpdate", true, true, 3, 3, 2}),
                         [](const ::testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

TEST_F(CoroutineTest, StopCoroutineAndStopAllCoroutines) {
    CoroutineTestRunner& runner = MakeRunner();
    CoroutineTestRunner& other = MakeRunner("Other");
    bool& aGone = NewFlag();
    bool& bGone = NewFlag();
    bool& cGone = NewFlag();
    bool& otherGone = NewFlag();
    const CoroutineHandle a = runner.StartCoroutine(runner.Loop("a", &aGone));
    const CoroutineHandle b = runner.StartCoroutine(runner.Loop("b", &bGone));
    runner.StartCoroutine(runner.Loop("c", &cGone));
    other.StartCoroutine(other.Loop("other", &otherGone));
    RunFrames(engine, 1, 0.02);

    runner.StopCoroutine(a);
    EXPECT_TRUE(aGone) << "a stopped sequence's frame is freed at once";
    EXPECT_FALSE(IsRunning(a));
    EXPECT_TRUE(IsRunning(b));
    RunFrames(engine, 1, 0.02);
    runner.StopCoroutine(a);  // stopping twice is harmless
    runner.StopCoroutine({});

    runner.StopAllCoroutines();
    EXPECT_TRUE(bGone);
    EXPECT_TRUE(cGone);
    EXPECT_FALSE(otherGone);
    EXPECT_EQ(engine.GetScheduler().RunningCount(runner), 0);
    RunFrames(engine, 2, 0.02);

    EXPECT_EQ(FramesOf("a"), (std::vector<int>{0, 1}));
    EXPECT_EQ(FramesOf("b"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FramesOf("c"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FramesOf("other"), (std::vector<int>{0, 1, 2, 3, 4})) << "other components keep their sequences";
}

TEST_F(CoroutineTest, SequenceStoppingItselfDoesNotResumeAgain) {
    CoroutineTestRunner& runner = MakeRunner();
    bool& gone = NewFlag();
    runner.own = runner.StartCoroutine(runner.SelfStopping(&gone));
    RunFrames(engine, 3, 0.02);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsRunning(runner.own));
    EXPECT_EQ(FramesOf("resumed after stopping itself"), std::vector<int>{});
}

TEST_F(CoroutineTest, SequenceStoppingAllOfItsComponentEndsItselfToo) {
    CoroutineTestRunner& runner = MakeRunner();
    bool& loopGone = NewFlag();
    runner.StartCoroutine(runner.Loop("loop", &loopGone));
    const CoroutineHandle stopper = runner.StartCoroutine(runner.StopsAllOfItsComponent());
    RunFrames(engine, 3, 0.02);
    EXPECT_TRUE(loopGone);
    EXPECT_FALSE(IsRunning(stopper));
    EXPECT_EQ(FramesOf("loop"), (std::vector<int>{0, 1}));
    EXPECT_EQ(FramesOf("resumed after stopping all"), std::vector<int>{});
}

TEST_F(CoroutineTest, SequenceStoppedFromASequenceItStartedEndsAtItsNextWait) {
    CoroutineTestRunner& runner = MakeRunner();
    const CoroutineHandle outer = runner.StartCoroutine(runner.StartsAStopper());
    EXPECT_FALSE(outer.IsSet()) << "it was stopped before its first wait";
    EXPECT_EQ(log, (std::vector<std::string>{"0 outer begin", "0 outer goes on"}));
    RunFrames(engine, 2, 0.02);
    EXPECT_EQ(log.size(), 2u) << "neither sequence resumes";
    EXPECT_EQ(engine.GetScheduler().RunningCount(runner), 0);
}

enum class OwnerChange { Disable, Deactivate, Destroy };

// One change to the owner, the frames in which the loop must have noted its tick, and whether the
// sequence must be over at the end.
struct OwnerCase {
    std::string name;
    OwnerChange change;  // made between frames 2 and 3
    std::vector<int> ticks;
    bool stopped;
    friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class CoroutineOwnerTest : public CoroutineTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(CoroutineOwnerTest, SequencesFollowTheObjectNotTheComponentSwitch) {
    const OwnerCase& c = GetParam();
    CoroutineTestRunner& runner = MakeRunner();
    GameObject& object = runner.Owner();
    bool& gone = NewFlag();
    const CoroutineHandle handle = runner.StartCoroutine(runner.Loop("tick", &gone));
    RunFrames(engine, 2, 0.02);

    switch (c.change) {
        case OwnerChange::Disable:
            runner.SetEnabled(false);
            break;
        case OwnerChange::Deactivate:
            object.SetActive(false);
            break;
        case OwnerChange::Destroy:
            GameObject::Destroy(object);  // takes effect at the next destroy flush
            break;
    }
    RunFrames(engine, 2, 0.02);
    // Reactivating does not bring a stopped sequence back.
    if (c.change == OwnerChange::Deactivate) object.SetActive(true);
    if (c.change == OwnerChange::Disable) runner.SetEnabled(true);
    RunFrames(engine, 2, 0.02);

    EXPECT_EQ(FramesOf("tick"), c.ticks);
    EXPECT_EQ(gone, c.stopped);
    EXPECT_EQ(IsRunning(handle), !c.stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoroutineOwnerTest,
    ::testing::Values(OwnerCase{"DisablingTheComponentKeepsThem", OwnerChange::Disable, {0, 1, 2, 3, 4, 5, 6}, false},
                      OwnerCase{"DeactivatingTheObjectStopsThem", OwnerChange::Deactivate, {0, 1, 2}, true},
                      // Frame 3 still resumes: the object lives until that frame's destroy flush.
                      OwnerCase{"DestroyingTheObjectStopsThem", OwnerChange::Destroy, {0, 1, 2, 3}, true}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(CoroutineTest, StartingOnAnInactiveObjectReturnsNoneWithAWarning) {
    CoroutineTestRunner& runner = MakeRunner("Sleeping");
    runner.Owner().SetActive(false);
    engine::LogCapture capture;
    const CoroutineHandle handle = runner.StartCoroutine(runner.WaitOnce(Wait::NextFrame));
    EXPECT_FALSE(handle.IsSet());
    EXPECT_TRUE(log.empty()) << "the body does not run";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "'Sleeping' is inactive"), 1u);
    runner.Owner().SetActive(true);
    RunFrames(engine, 2, 0.02);
    EXPECT_TRUE(log.empty());
}

struct FailureCase {
    std::string name;
    Failure failure;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CoroutineFailureTest : public CoroutineTest, public ::testing::WithParamInterface<FailureCase> {};

// A null-reference error inside a sequence is logged once, with the component and object, and
// ends that sequence only: the component's other sequences and callbacks go on.
TEST_P(CoroutineFailureTest, NullReferenceEndsOnlyThatSequence) {
    CoroutineTestRunner& runner = MakeRunner();
    int updates = 0;
    runner.onUpdate = [&updates](CoroutineTestRunner&) { ++updates; };
    bool& loopGone = NewFlag();
    engine::LogCapture capture;
    runner.StartCoroutine(runner.Loop("loop", &loopGone));
    const CoroutineHandle failing = runner.StartCoroutine(runner.Failing(GetParam().failure));
    RunFrames(engine, 3, 0.02);

    EXPECT_FALSE(IsRunning(failing));
    EXPECT_EQ(FramesOf("after failure"), std::vector<int>{});
    EXPECT_EQ(FramesOf("child after throw"), std::vector<int>{});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Ref<CoroutineTestTarget>"), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "CoroutineTestRunner.coroutine on 'Runner'"), 1u);
    EXPECT_EQ(FramesOf("loop"), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(loopGone);
    EXPECT_EQ(updates, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, CoroutineFailureTest,
                         ::testing::Values(FailureCase{"InBody", Failure::InBody},
                                           FailureCase{"InNestedSequence", Failure::InNestedSequence},
                                           FailureCase{"InCondition", Failure::InCondition}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// --- engine shutdown

class CoroutineTestShutdown : public engine::Component {
public:
    // Number of instances in existence. The copy constructor counts too, since each copy is also
    // counted down by the destructor and the total would otherwise drop too low.
    static inline int alive = 0;
    CoroutineTestShutdown() { ++alive; }
    CoroutineTestShutdown(const CoroutineTestShutdown& other) : Component(other) { ++alive; }
    ~CoroutineTestShutdown() override { --alive; }

    // Sequences often restore their component's state when they end (a scope guard on `this`).
    Coroutine Hold(bool* ended, bool* ownerAliveAtEnd) {
        // A local whose destructor runs when the coroutine frame is destroyed. It records whether
        // a component instance still existed at that moment, which is what a real scope guard on
        // `this` would depend on.
        struct Restore {
            bool* ended;
            bool* ownerAlive;
            ~Restore() {
                *ended = true;
                *ownerAlive = alive > 0;
            }
        } restore{ended, ownerAliveAtEnd};
        // Far longer than the two frames the test runs, so the frame can end only through engine
        // shutdown.
        co_await engine::WaitForSeconds(100.0);
    }
};

VEX_REGISTER(CoroutineTestShutdown) {}

// Uses no fixture, because the engine has to be destroyed in the middle of the test for the
// results to be checked afterwards. The two flags are declared outside the inner block so that
// they outlive the engine, whose shutdown writes to them.
TEST(CoroutineShutdownTest, EngineShutdownEndsSequencesWhileTheirComponentsStillExist) {
    bool ended = false;
    bool ownerAliveAtEnd = false;
    {
        engine::Engine engine({.headless = true, .frameTimeSeconds = 1.0 / 60.0});
        auto& holder = GameObject::Create("Holder").AddComponent<CoroutineTestShutdown>();
        holder.StartCoroutine(holder.Hold(&ended, &ownerAliveAtEnd));
        engine.RunFrames(2);
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ownerAliveAtEnd);
    EXPECT_EQ(CoroutineTestShutdown::alive, 0);
}

}  // namespace
