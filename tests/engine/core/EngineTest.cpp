#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/schedule/Scheduler.h"

namespace {

using engine::GameObject;
using engine::Time;

// Every recorded event reads "<frame> <what>", frame being Time::FrameCount() at that moment.
std::vector<std::string>* transcript = nullptr;

// Does nothing without a transcript. The fixture clears the pointer before its members are
// destroyed, so callbacks during the engine's destruction do not write to the log.
void Note(const std::string& what) {
    if (transcript != nullptr) transcript->push_back(std::to_string(Time::FrameCount()) + " " + what);
}

class EngineTestRecorder : public engine::Component {
public:
    explicit EngineTestRecorder(std::string prefix = "") : label(std::move(prefix)) {}
    std::string label;  // prepended to every event
    // Called at the end of each callback with its name, so a test can act in a given phase.
    std::function<void(EngineTestRecorder&, const std::string&)> hook;

    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }

    void Ping() { Note(label + "scheduled call"); }
    // Waits before each note, so starting the sequence records nothing and `count` notes need
    // `count` physics steps.
    engine::Coroutine AfterEachStep(int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::WaitForFixedUpdate{};
            Note(label + "sequence after step");
        }
    }
    engine::Coroutine NextFrame() {
        co_await engine::WaitForNextFrame{};
        Note(label + "sequence next frame");
    }
    engine::Coroutine EndOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        Note(label + "sequence end of frame");
    }

private:
    void Record(const std::string& callback) {
        // Noted before the hook runs, so whatever the hook causes appears after the callback that
        // caused it.
        Note(label + callback);
        if (hook) hook(*this, callback);
    }
};

// Registers Ping under the name that the phase test passes to Invoke.
VEX_REGISTER(EngineTestRecorder) {
    type.Method("Ping", &EngineTestRecorder::Ping);
}

class EngineTestVictim : public engine::Component {
public:
    void OnDestroy() override { Note("OnDestroy"); }
};

VEX_REGISTER(EngineTestVictim) {}

class EngineTestSubsystem : public engine::Subsystem {
public:
    void BeginFrame() override { Note("subsystem BeginFrame"); }
    void FixedStep(float /*stepSeconds*/) override { Note("subsystem FixedStep"); }
    void Update() override { Note("subsystem Update"); }
    void Render() override { Note("subsystem Render"); }
    void EndFrame() override { Note("subsystem EndFrame"); }
};

// Physics steps per frame, indexed by frame number.
class EngineTestStepCounter : public engine::Component {
public:
    std::vector<int> stepsPerFrame;
    void FixedUpdate() override {
        const auto frame = static_cast<std::size_t>(Time::FrameCount());
        // Frames without a step are filled in with 0 when a later one has a step; frames after the
        // last step are missing from the vector. Index 0 stays 0 because frames count from 1.
        if (stepsPerFrame.size() <= frame) stepsPerFrame.resize(frame + 1, 0);
        ++stepsPerFrame[frame];
    }
};

VEX_REGISTER(EngineTestStepCounter) {}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &log; }
    void TearDown() override { transcript = nullptr; }

    // The entries of frame `frame`, in order.
    std::vector<std::string> Frame(int frame) const {
        // The trailing space keeps frame 1 from matching entries of frame 10.
        const std::string prefix = std::to_string(frame) + " ";
        std::vector<std::string> entries;
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0) entries.push_back(entry.substr(prefix.size()));
        return entries;
    }
    // Entries that start with `label` after the frame number, label kept.
    std::vector<std::string> WithLabel(const std::string& label) const {
        std::vector<std::string> entries;
        for (const std::string& entry : log)
            if (entry.find(" " + label) != std::string::npos) entries.push_back(entry);
        return entries;
    }
    // Position of the first exact match, or -1. Comparing two positions shows which event came
    // first, so check that an expected entry was found before relying on it.
    int IndexOf(const std::string& entry) const {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == entry) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::string> log;
    EngineTestSubsystem subsystem;  // outlives the engine, which does not own it
    engine::Engine engine{{.headless = true, .frameTimeSeconds = 1.0 / 60.0}};
};

TEST_F(EngineTest, OneFrameRunsThePhasesInOrder) {
    engine.AddSubsystem(subsystem);
    GameObject& victimObject = GameObject::Create("Victim");
    victimObject.AddComponent<EngineTestVictim>();
    auto& recorder = GameObject::Create("Recorder").AddComponent<EngineTestRecorder>();
    // Everything under test is started from inside callbacks, so the log shows in which phase the
    // engine gets round to each request and not when it was made.
    recorder.hook = [&victimObject](EngineTestRecorder& self, const std::string& callback) {
        if (callback == "Start") {
            self.Invoke("Ping", 0);
            self.StartCoroutine(self.AfterEachStep(2));
            self.StartCoroutine(self.NextFrame());
            self.StartCoroutine(self.EndOfFrame());
        }
        // Destroyed during Update, but the expected list has OnDestroy after LateUpdate:
        // destruction waits for the end of the game logic. The frame check keeps the reference
        // from being used again once the object is gone.
        if (callback == "Update" && Time::FrameCount() == 1) GameObject::Destroy(victimObject);
    };

    // 0.05 s holds two steps of 0.02 s and leaves 0.01 s for the next frame.
    engine.RunFrameWithDelta(0.05);  // two physics steps
    const std::vector<std::string> expected{
        "subsystem BeginFrame",  //
        "Start",
        "FixedUpdate",
        "subsystem FixedStep",
        "sequence after step",
        "FixedUpdate",
        "subsystem FixedStep",
        "sequence after step",
        "Update",
        "subsystem Update",
        "scheduled call",
        "LateUpdate",
        "OnDestroy",
        "subsystem Render",
        "sequence end of frame",
        "subsystem EndFrame",
    };
    EXPECT_EQ(Frame(1), expected);

    // A sequence waiting one frame resumes after every Update of the next frame.
    engine.RunFrameWithDelta(0.05);
    const int resumed = IndexOf("2 sequence next frame");
    ASSERT_GE(resumed, 0);
    EXPECT_GT(resumed, IndexOf("2 subsystem Update"));
    EXPECT_LT(resumed, IndexOf("2 LateUpdate"));
    EXPECT_EQ(IndexOf("2 Start"), -1);
    // Frame 2 has three steps, since 0.01 + 0.05 = 0.06 s, so the missing entry means the sequence
    // finished and not that no step ran.
    EXPECT_EQ(IndexOf("2 sequence after step"), -1) << "the step sequence ended after two steps";
}

// Notes, at each of its hooks, whether the engine says a frame is under way.
class EngineTestFrameWatcher : public engine::Subsystem {
public:
    explicit EngineTestFrameWatcher(const engine::Engine& engine) : engine_(engine) {}
    void BeginFrame() override { Note("BeginFrame"); }
    void FixedStep(float /*stepSeconds*/) override { Note("FixedStep"); }
    void Update() override { Note("Update"); }
    void Render() override { Note("Render"); }
    void EndFrame() override { Note("EndFrame"); }
    std::vector<std::string> seen;

private:
    void Note(const std::string& hook) { seen.push_back(hook + (engine_.InFrame() ? " in" : " out")); }
    const engine::Engine& engine_;
};

TEST_F(EngineTest, AFrameIsUnderWayFromItsFirstPhaseToItsSceneLoadNotInTheEndOfFrameHooks) {
    EngineTestFrameWatcher watcher(engine);
    engine.AddSubsystem(watcher);
    std::vector<std::string> callbacks;
    auto& recorder = GameObject::Create("Recorder").AddComponent<EngineTestRecorder>();
    recorder.hook = [&](EngineTestRecorder&, const std::string& callback) {
        callbacks.push_back(callback + (engine.InFrame() ? " in" : " out"));
    };
    EXPECT_FALSE(engine.InFrame()) << "before the first frame";

    engine.RunFrameWithDelta(0.02);  // one physics step
    EXPECT_FALSE(engine.InFrame()) << "between frames";
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"BeginFrame in", "FixedStep in", "Update in", "Render in", "EndFrame out"}));
    EXPECT_EQ(callbacks, (std::vector<std::string>{"Start in", "FixedUpdate in", "Update in", "LateUpdate in"}));
    engine.RemoveSubsystem(watcher);
}

struct StepsCase {
    std::string name;
    double frameSeconds;
    float fixedStep;
    std::vector<int> stepsPerFrame;  // frames 1..n
    friend void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }
};

class EngineStepsTest : public ::testing::TestWithParam<StepsCase> {
protected:
    engine::Engine engine{{.headless = true, .frameTimeSeconds = 1.0 / 60.0}};
};

TEST_P(EngineStepsTest, PhysicsStepsPerFrame) {
    const StepsCase& c = GetParam();
    Time::SetFixedDeltaTime(c.fixedStep);
    auto& counter = GameObject::Create("Counter").AddComponent<EngineTestStepCounter>();
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) engine.RunFrameWithDelta(c.frameSeconds);

    // Starts with zeros and skips index 0, so frames the counter did not record, such as a last
    // frame without a step, compare as 0.
    std::vector<int> steps(c.stepsPerFrame.size(), 0);
    for (std::size_t frame = 1; frame < counter.stepsPerFrame.size(); ++frame)
        if (frame <= steps.size()) steps[frame - 1] = counter.stepsPerFrame[frame];
    EXPECT_EQ(steps, c.stepsPerFrame);
}

// Time left over carries into the next frame. At 0.05 s per frame, two steps leave 0.01 s, and the
// following 0.06 s gives three. At 60 frames a second the first 0.0167 s is too short for a step,
// and after six frames 0.1 s has given five. The capped hitch starts with 16 steps because 0.333 /
// 0.02 is 16.7.
INSTANTIATE_TEST_SUITE_P(Table, EngineStepsTest,
                         ::testing::Values(StepsCase{"OneStepPerFrame", 0.02, 0.02f, {1, 1, 1, 1}},
                                           StepsCase{"TwoAndAHalfSteps", 0.05, 0.02f, {2, 3, 2, 3}},
                                           StepsCase{"SixtyFpsAtFiftyHz", 1.0 / 60.0, 0.02f, {0, 1, 1, 1, 1, 1, 0, 1}},
                                           StepsCase{"HalfAStepPerFrame", 0.01, 0.02f, {0, 1, 0, 1}},
                                           // A 1 s hitch is capped at 1/3 s of game time.
                                           StepsCase{"HitchCapped", 1.0, 0.02f, {16, 17, 16}}),
                         [](const ::testing::TestParamInfo<StepsCase>& info) { return info.param.name; });

TEST_F(EngineTest, RunFrameAdvancesTheVirtualClockByTheFrameTime) {
    auto& counter = GameObject::Create("Counter").AddComponent<EngineTestStepCounter>();
    // Sixty frames of the fixture's 1/60 s make one second, which holds 50 steps of 0.02 s. Only
    // the total is checked here.
    engine.RunFrames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(Time::GameTimeAsDouble(), 1.0, 1e-6);
    int steps = 0;
    for (int s : counter.stepsPerFrame) steps += s;
    EXPECT_EQ(steps, 50);
}

struct AddedCase {
    std::string name;
    std::string addIn;                  // the host's callback that adds the new component
    std::vector<std::string> expected;  // the new component's events over frames 1 and 2
    friend void PrintTo(const AddedCase& c, std::ostream* os) { *os << c.name; }
};

class EngineAddedComponentTest : public EngineTest, public ::testing::WithParamInterface<AddedCase> {};

// Components created mid-frame get Start at the next start flush: before the next physics step,
// before Update, or before LateUpdate, whichever comes first.
TEST_P(EngineAddedComponentTest, StartsAtTheNextFlush) {
    const AddedCase& c = GetParam();
    auto& host = GameObject::Create("Host").AddComponent<EngineTestRecorder>("host.");
    bool added = false;
    host.hook = [&](EngineTestRecorder&, const std::string& callback) {
        // The callback comes round again in later steps and frames; the flag limits the test to
        // one added component.
        if (added || callback != c.addIn) return;
        added = true;
        GameObject::Create("Added").AddComponent<EngineTestRecorder>("new.");
    };
    engine.RunFrameWithDelta(0.04);  // two steps per frame
    engine.RunFrameWithDelta(0.04);

    EXPECT_EQ(WithLabel("new."), c.expected);
    // Start is flushed right after the phase that added it, before the host's next callback.
    const int start = IndexOf(c.expected.front());
    ASSERT_GE(start, 0);
    // substr(2) drops the one-digit frame number and its space. The two entries may belong to
    // different frames: a component added in LateUpdate of frame 1 starts in frame 2.
    EXPECT_EQ(log[static_cast<std::size_t>(start) - 1].substr(2), "host." + c.addIn);
}

// With two steps per frame, a component added in the first FixedUpdate still gets the second,
// hence one FixedUpdate in frame 1. Added in Update, it misses that phase but gets LateUpdate.
// Added in LateUpdate, it has no events until frame 2, where it goes through the full cycle.
INSTANTIATE_TEST_SUITE_P(Table, EngineAddedComponentTest,
                         ::testing::Values(AddedCase{"InFixedUpdate",
                                                     "FixedUpdate",
                                                     {"1 new.Start", "1 new.FixedUpdate", "1 new.Update",
                                                      "1 new.LateUpdate", "2 new.FixedUpdate", "2 new.FixedUpdate",
                                                      "2 new.Update", "2 new.LateUpdate"}},
                                           AddedCase{"InUpdate",
                                                     "Update",
                                                     {"1 new.Start", "1 new.LateUpdate", "2 new.FixedUpdate",
                                                      "2 new.FixedUpdate", "2 new.Update", "2 new.LateUpdate"}},
                                           AddedCase{"InLateUpdate",
                                                     "LateUpdate",
                                                     {"2 new.Start", "2 new.FixedUpdate", "2 new.FixedUpdate",
                                                      "2 new.Update", "2 new.LateUpdate"}}),
                         [](const ::testing::TestParamInfo<AddedCase>& info) { return info.param.name; });

}  // namespace
