#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "support/EngineFrames.h"
#include "support/Near.h"

namespace {

using vexmoor::testsupport::Near;
using namespace engine;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

constexpr float TOLERANCE = 1e-4f;
const Quaternion QUARTER_TURN = Quaternion::Euler(0, 90, 0);

void ExpectNear(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(Quaternion::Angle(actual, expected), 0.0f, 0.01f);
}

// A rider with two bones (Rider > mixamorig:Hips > mixamorig:Spine) and an animator on the rider.
// Clips and controllers are made in code and live as long as the test.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the engine and the three objects already
    // exist here.
    AnimatorTest() {
        hips.GetTransform().SetParent(&rider.GetTransform(), false);
        spine.GetTransform().SetParent(&hips.GetTransform(), false);
        // A position that the clips do not key, so BonesGetOnlyTheChannelsTheirCurvesKey can tell
        // whether the animator touched it.
        spine.GetTransform().SetLocalPosition({0, 0.5f, 0});
    }

    AnimationClip& Clip(const std::string& name, float length, bool loop, std::vector<AnimationCurve> curves = {}) {
        auto& clip = clips_.emplace_back(std::make_unique<AnimationClip>());
        clip->SetIdentity("Anim/" + name, name);
        clip->length = length;
        clip->loop = loop;
        clip->curves = std::move(curves);
        return *clip;
    }
    // A looping clip holding the hips at `hipsPosition`, turned by `hipsRotation`.
    AnimationClip& PoseClip(const std::string& name, Vector3 hipsPosition, Quaternion hipsRotation = {}) {
        AnimationCurve curve;
        curve.path = "mixamorig:Hips";
        curve.positionKeys = {{0.0f, hipsPosition}};
        curve.rotationKeys = {{0.0f, hipsRotation}};
        return Clip(name, 1.0f, true, {curve});
    }
    AnimatorController& Controller(std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states,
                                   std::vector<AnimatorStateTransition> transitions = {}) {
        auto& controller = controllers_.emplace_back(std::make_unique<AnimatorController>());
        controller->SetIdentity("Anim/Controller", "Controller");
        controller->parameters = std::move(parameters);
        controller->states = std::move(states);
        controller->transitions = std::move(transitions);
        return *controller;
    }
    static AnimatorState State(std::string name, AnimationClip* clip = nullptr) {
        AnimatorState state;
        state.name = std::move(name);
        state.clip.Reset(clip);
        return state;
    }
    static AnimatorStateTransition Transition(std::string from, std::string to,
                                              std::vector<AnimatorCondition> conditions, float duration = 0.0f) {
        AnimatorStateTransition transition;
        transition.from = std::move(from);
        transition.to = std::move(to);
        transition.conditions = std::move(conditions);
        transition.duration = duration;
        return transition;
    }
    // Frames of exactly `seconds` each, so played times come out exact.
    void Run(int frames, double seconds = 0.25) { vexmoor::testsupport::RunFrames(engine, frames, seconds); }

    LogCapture log;
    Engine engine{{.headless = true}};
    // Initialised in order of declaration: the engine first, then the objects, then the animator
    // on the rider. Moving one of them up would use something not yet built.
    GameObject& rider = GameObject::Create("Rider");
    GameObject& hips = GameObject::Create("mixamorig:Hips");
    GameObject& spine = GameObject::Create("mixamorig:Spine");
    Animator& animator = rider.AddComponent<Animator>();

private:
    // Members are destroyed in reverse order, so the controllers go before the clips their states
    // point at, and both go before the engine.
    std::vector<std::unique_ptr<AnimationClip>> clips_;
    std::vector<std::unique_ptr<AnimatorController>> controllers_;
};

// --- parameters

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    // The values follow the parameter's members: name, type, then the float, int and bool
    // defaults. {"Lives", Type::Int, 0, 3} therefore puts its 3 in the int default.
    animator.controller = &Controller({{"Speed", Type::Float, 0.5f},
                                       {"Lives", Type::Int, 0, 3},
                                       {"Starting", Type::Bool, 0, 0, true},
                                       {"Jump", Type::Trigger, 0, 0, true}},
                                      {State("Idle")});
    // No frame has run yet; the defaults must be readable as soon as the controller is assigned.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.GetInteger("Lives"), 3);
    EXPECT_TRUE(animator.GetBool("Starting"));
    EXPECT_FALSE(animator.GetBool("Jump"));  // a trigger starts reset whatever its default says

    animator.SetFloat("Speed", 1.1f);
    animator.SetInteger("Lives", -2);
    animator.SetBool("Starting", false);
    animator.SetTrigger("Jump");
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.1f);
    EXPECT_EQ(animator.GetInteger("Lives"), -2);
    EXPECT_FALSE(animator.GetBool("Starting"));
    EXPECT_TRUE(animator.GetBool("Jump"));
    animator.ResetTrigger("Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));

    EXPECT_TRUE(animator.HasParameter("Lives"));
    EXPECT_FALSE(animator.HasParameter("lives"));  // names are case-sensitive
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerNameAndReadAsZero) {
    animator.controller = &Controller({{"Speed", Type::Float, 0.5f}}, {State("Idle")});
    animator.SetBool("StopAnimation", true);
    animator.SetBool("StopAnimation", true);
    EXPECT_FALSE(animator.GetBool("StopAnimation"));
    EXPECT_EQ(animator.GetFloat("Nope"), 0.0f);
    EXPECT_EQ(animator.GetInteger("Nope"), 0);
    animator.SetTrigger("Nope");

    EXPECT_EQ(log.Count(LogLevel::Warning, "ANIM: Parameter 'StopAnimation' does not exist."), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ANIM: Parameter 'Nope' does not exist."), 1u);
    EXPECT_FALSE(animator.HasParameter("StopAnimation"));  // asking is not a fault

    // Once per animator: a second rider reports the name again.
    Animator& other = GameObject::Create("Other").AddComponent<Animator>();
    other.controller = animator.controller;
    other.SetBool("StopAnimation", true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ANIM: Parameter 'StopAnimation' does not exist."), 2u);
}

TEST_F(AnimatorTest, AParameterOfAnotherTypeIsLeftAlone) {
    animator.controller = &Controller({{"Speed", Type::Float, 0.5f}, {"Jump", Type::Trigger}}, {State("Idle")});
    animator.SetBool("Speed", true);
    animator.SetInteger("Speed", 4);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.GetInteger("Speed"), 0);
    animator.SetBool("Jump", true);  // a trigger may be set like a bool
    EXPECT_TRUE(animator.GetBool("Jump"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "ANIM: Parameter 'Speed' is of type Float, not Bool."), 1u);
}

TEST_F(AnimatorTest, ASpawnedCopyStartsFromTheDefaults) {
    animator.controller =
        &Controller({{"Speed", Type::Float, 0.5f}, {"Jump", Type::Trigger}}, {State("Idle"), State("Run")});
    // Value, trigger and state are all moved away from their defaults first, so anything carried
    // over to the copy would show.
    animator.SetFloat("Speed", 3.0f);
    animator.SetTrigger("Jump");
    animator.Play("Run");

    // The copy has the same controller but none of the running state; the original goes on in Run
    // undisturbed.
    GameObject& copy = GameObject::Instantiate(rider);
    Animator* spawned = copy.GetComponent<Animator>();
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(spawned->GetBool("Jump"));
    EXPECT_EQ(spawned->CurrentStateName(), "Idle");
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

// --- transitions

struct ConditionCase {
    Mode mode;
    Type type;
    float threshold;
    float value;  // set as the parameter's type: a bool when non-zero, an int rounded
    bool fires;
};
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << "mode " << static_cast<int>(c.mode) << " on type " << static_cast<int>(c.type) << ", threshold "
        << c.threshold << ", value " << c.value;
}

// AnimatorTest is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, FiresExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    animator.controller = &Controller({{"p", c.type}}, {State("Idle"), State("Run")},
                                      {Transition("Idle", "Run", {{"p", c.mode, c.threshold}})});
    switch (c.type) {
        case Type::Float:
            animator.SetFloat("p", c.value);
            break;
        case Type::Int:
            // The cast drops any fraction. The Int rows use whole numbers, so nothing is lost.
            animator.SetInteger("p", static_cast<int>(c.value));
            break;
        case Type::Bool:
            animator.SetBool("p", c.value != 0.0f);
            break;
        case Type::Trigger:
            // A trigger starts out reset, so a value of zero needs no call.
            if (c.value != 0.0f) animator.SetTrigger("p");
            break;
    }
    // One frame is enough: the transition has no duration, so it is tested and completed in the
    // same frame.
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), c.fires ? "Run" : "Idle");
}

// Greater and Less are strict, hence the rows where value and threshold are both 1 and nothing
// fires. The last two rows pair a mode with a type it does not fit; such a condition simply does
// not hold.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{Mode::If, Type::Bool, 0, 1, true}, ConditionCase{Mode::If, Type::Bool, 0, 0, false},
        ConditionCase{Mode::If, Type::Trigger, 0, 1, true}, ConditionCase{Mode::If, Type::Trigger, 0, 0, false},
        ConditionCase{Mode::IfNot, Type::Bool, 0, 0, true}, ConditionCase{Mode::IfNot, Type::Bool, 0, 1, false},
        ConditionCase{Mode::Greater, Type::Float, 1, 1.5f, true},
        ConditionCase{Mode::Greater, Type::Float, 1, 1, false}, ConditionCase{Mode::Greater, Type::Int, 1, 2, true},
        ConditionCase{Mode::Greater, Type::Int, 1, 1, false}, ConditionCase{Mode::Less, Type::Float, 1, 0.5f, true},
        ConditionCase{Mode::Less, Type::Float, 1, 1, false}, ConditionCase{Mode::Less, Type::Int, 0, -1, true},
        ConditionCase{Mode::Equals, Type::Int, 3, 3, true}, ConditionCase{Mode::Equals, Type::Int, 3, 2, false},
        ConditionCase{Mode::NotEqual, Type::Int, 3, 2, true}, ConditionCase{Mode::NotEqual, Type::Int, 3, 3, false},
        // a bool is no number and a number no flag
        ConditionCase{Mode::Greater, Type::Bool, 0, 1, false}, ConditionCase{Mode::If, Type::Float, 0, 1, false}));

TEST_F(AnimatorTest, AllConditionsMustHoldAndTheFiringTransitionConsumesItsTriggers) {
    animator.controller = &Controller({{"Jump", Type::Trigger}, {"Grounded", Type::Bool}, {"Wave", Type::Trigger}},
                                      {State("Idle"), State("Jump")},
                                      {Transition("Idle", "Jump", {{"Jump", Mode::If}, {"Grounded", Mode::If}})});
    animator.SetTrigger("Jump");
    animator.SetTrigger("Wave");
    // Several frames pass to show that a transition held back by one condition does not use up the
    // trigger that satisfies the other.
    Run(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("Jump"));  // waits, still set, for the other condition

    animator.SetBool("Grounded", true);
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));
    EXPECT_TRUE(animator.GetBool("Grounded"));  // bools are not consumed
    EXPECT_TRUE(animator.GetBool("Wave"));      // nor triggers the transition did not use
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverRestartThePlayingState) {
    AnimationClip& dying = Clip("Dying", 2.0f, false);
    // Idle's own transition is listed first and its condition holds as well, so ending in Dead
    // proves that "Any" takes precedence over list order.
    animator.controller =
        &Controller({{"Run", Type::Bool}, {"Dead", Type::Bool}}, {State("Idle"), State("Run"), State("Dead", &dying)},
                    {Transition("Idle", "Run", {{"Run", Mode::If}}), Transition("Any", "Dead", {{"Dead", Mode::If}})});
    animator.SetBool("Run", true);
    animator.SetBool("Dead", true);
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Dead");

    Run(4);  // "Dead" still holds, but the state plays on instead of re-entering
    EXPECT_EQ(animator.CurrentStateName(), "Dead");
    EXPECT_FALSE(animator.IsInTransition());
    // Dead was entered at 0 and four frames add 1 s of its 2 s, giving 0.5. Entering it again in
    // each frame would have kept this at 0.
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.5f, TOLERANCE);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStatesNormalizedTime) {
    AnimationClip& celebrate = Clip("Celebrate", 2.0f, true);
    AnimatorStateTransition leave = Transition("Celebrate", "Idle", {{"Done", Mode::If}});
    leave.hasExitTime = true;
    leave.exitTime = 0.9f;
    AnimatorStateTransition timed = Transition("Idle", "Celebrate", {});
    timed.hasExitTime = true;
    // Exit times may exceed 1, because normalised time counts whole plays and is not wrapped. Here
    // Idle must play one and a half times.
    timed.exitTime = 1.5f;
    // Done is true from the start, so the exit time alone holds back the first transition.
    animator.controller = &Controller({{"Done", Type::Bool, 0, 0, true}},
                                      {State("Celebrate", &celebrate), State("Idle")}, {leave, timed});

    Run(7);  // 1.75 s of a 2 s clip: normalised 0.875
    EXPECT_EQ(animator.CurrentStateName(), "Celebrate");
    Run(1);  // 0.9 passed and the condition holds
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // Without conditions the exit time alone leaves: Idle has no clip, one second per play.
    Run(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 1.25f, TOLERANCE);
    // The sixth frame brings Idle to exactly 1.5, which is enough: reaching the exit time counts,
    // passing it is not needed.
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Celebrate");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndIgnoresUnknownNames) {
    animator.controller = &Controller({}, {State("Idle"), State("Run"), State("Victory")});
    Run(2);
    // Takes effect at once and without conditions; the new state starts from 0 before another
    // frame runs.
    animator.Play("Victory");
    EXPECT_EQ(animator.CurrentStateName(), "Victory");
    EXPECT_EQ(animator.GetCurrentNormalizedTime(), 0.0f);
    // An unknown name leaves the playing state alone. It is asked for twice to show that the
    // warning comes once per name.
    animator.Play("Dance");
    animator.Play("Dance");
    EXPECT_EQ(animator.CurrentStateName(), "Victory");
    EXPECT_EQ(log.Count(LogLevel::Warning, "State 'Dance' does not exist"), 1u);
}

TEST_F(AnimatorTest, StartsInTheDefaultStateOrTheFirst) {
    AnimatorController& named = Controller({}, {State("Idle"), State("Run")});
    named.defaultState = "Run";
    animator.controller = &named;
    EXPECT_EQ(animator.CurrentStateName(), "Run");

    Animator& other = GameObject::Create("Other").AddComponent<Animator>();
    other.controller = &Controller({}, {State("Idle"), State("Run")});
    EXPECT_EQ(other.CurrentStateName(), "Idle");
    Animator& bare = GameObject::Create("Bare").AddComponent<Animator>();
    // Without a controller there is no state, so the name is empty rather than an error.
    EXPECT_EQ(bare.CurrentStateName(), "");
    Run(1);  // no controller: nothing to do, nothing to fail
}

// --- playback speed

TEST_F(AnimatorTest, TheSpeedParameterMultipliesPlayback) {
    AnimationClip& running = Clip("Default Run", 2.0f, true);
    AnimatorState run = State("Run", &running);
    run.speedParameter = "SkeletonSpeedAnim";
    animator.controller = &Controller({{"SkeletonSpeedAnim", Type::Float, 1.0f}}, {run});
    animator.SetFloat("SkeletonSpeedAnim", 1.1f);
    Run(4);  // one second at 1.1x: 1.1 s of a 2 s clip
    // The speed scales the time played before it is divided by the length: 1 s × 1.1 / 2 s = 0.55.
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.55f, TOLERANCE);
}

TEST_F(AnimatorTest, StateSpeedAnimatorSpeedAndParameterMultiply) {
    AnimationClip& running = Clip("Default Run", 1.0f, true);
    AnimatorState run = State("Run", &running);
    // The factors 0.5, 1.5 and 2 have a product other than 1, so leaving out any one of them
    // changes the result.
    run.speed = 0.5f;
    run.speedParameter = "SkeletonSpeedAnim";
    animator.controller = &Controller({{"SkeletonSpeedAnim", Type::Float, 1.5f}}, {run});
    animator.speed = 2.0f;
    Run(4);  // 1 s × 2 × 0.5 × 1.5
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 1.5f, TOLERANCE);
}

TEST_F(AnimatorTest, NothingAdvancesWhileTimeStands) {
    AnimationClip& walk = Clip("Walk", 1.0f, true);
    AnimationCurve curve;
    curve.path = "mixamorig:Hips";
    curve.positionKeys = {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}};
    walk.curves = {curve};
    animator.controller = &Controller({{"Go", Type::Trigger}}, {State("Walk", &walk), State("Stop")},
                                      {Transition("Walk", "Stop", {{"Go", Mode::If}})});
    Run(1);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {0.25f, 0, 0}, TOLERANCE));

    Time::SetTimeScale(0.0f);
    animator.SetTrigger("Go");
    hips.GetTransform().SetLocalPosition({7, 7, 7});
    Run(5);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    EXPECT_TRUE(animator.GetBool("Go"));
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.25f, TOLERANCE);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {7, 7, 7}, TOLERANCE));  // not even re-posed

    Time::SetTimeScale(1.0f);
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Stop");
}

// --- posing bones

TEST_F(AnimatorTest, BonesGetOnlyTheChannelsTheirCurvesKey) {
    AnimationCurve hipsCurve;
    hipsCurve.path = "mixamorig:Hips";
    hipsCurve.positionKeys = {{0.0f, {0, 1, 0}}, {1.0f, {0, 2, 0}}};
    AnimationCurve spineCurve;
    spineCurve.path = "mixamorig:Hips/mixamorig:Spine";
    spineCurve.rotationKeys = {{0.0f, Quaternion::Identity()}, {1.0f, QUARTER_TURN}};
    AnimationClip& walk = Clip("Walk", 1.0f, false, {hipsCurve, spineCurve});
    animator.controller = &Controller({}, {State("Walk", &walk)});
    const Quaternion tilt = Quaternion::Euler(10, 0, 0);
    hips.GetTransform().SetLocalRotation(tilt);

    Run(2);  // half a second
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {0, 1.5f, 0}, TOLERANCE));
    ExpectNear(hips.GetTransform().LocalRotation(), tilt);
    ExpectNear(spine.GetTransform().LocalRotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Near(spine.GetTransform().LocalPosition(), {0, 0.5f, 0}, TOLERANCE));

    Run(4);  // past the end of a clip that does not loop: it holds its last pose
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {0, 2, 0}, TOLERANCE));
    ExpectNear(spine.GetTransform().LocalRotation(), QUARTER_TURN);
}

TEST_F(AnimatorTest, ALoopingClipWrapsAround) {
    AnimationCurve curve;
    curve.path = "mixamorig:Hips";
    curve.positionKeys = {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}};
    animator.controller = &Controller({}, {State("Run", &Clip("Run", 1.0f, true, {curve}))});
    Run(5);  // 1.25 s: a quarter into the second loop
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {1, 0, 0}, TOLERANCE));
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 1.25f, TOLERANCE);
}

TEST_F(AnimatorTest, MissingBonesAreSkippedAndReportedOnce) {
    AnimationCurve lost;
    lost.path = "mixamorig:Hips/mixamorig:Tail";
    lost.positionKeys = {{0.0f, {9, 9, 9}}};
    AnimationCurve found;
    found.path = "mixamorig:Hips";
    found.positionKeys = {{0.0f, {3, 0, 0}}};
    animator.controller = &Controller({}, {State("Wag", &Clip("Wag", 1.0f, true, {lost, found}))});

    Run(4);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {3, 0, 0}, TOLERANCE));
    EXPECT_EQ(log.Count(LogLevel::Warning, "No bone 'mixamorig:Hips/mixamorig:Tail' below 'Rider'"), 1u);

    // A bone added later is found once the animator rebinds.
    GameObject& tail = GameObject::Create("mixamorig:Tail");
    tail.GetTransform().SetParent(&hips.GetTransform(), false);
    Run(1);
    EXPECT_TRUE(Near(tail.GetTransform().LocalPosition(), {0, 0, 0}, TOLERANCE));
    animator.Rebind();
    Run(1);
    EXPECT_TRUE(Near(tail.GetTransform().LocalPosition(), {9, 9, 9}, TOLERANCE));
    EXPECT_EQ(log.Count(LogLevel::Warning, "No bone"), 1u);
}

TEST_F(AnimatorTest, ACrossFadeBlendsBothPosesLinearly) {
    AnimationClip& idle = PoseClip("Idle", {0, 0, 0});
    AnimationCurve spineTurn;
    spineTurn.path = "mixamorig:Hips/mixamorig:Spine";
    spineTurn.rotationKeys = {{0.0f, QUARTER_TURN}};
    idle.curves.push_back(spineTurn);  // only Idle keys the spine
    AnimationClip& run = PoseClip("Run", {2, 0, 4}, QUARTER_TURN);
    animator.controller = &Controller({{"Run", Type::Trigger}}, {State("Idle", &idle), State("Run", &run)},
                                      {Transition("Idle", "Run", {{"Run", Mode::If}}, 0.5f)});
    Run(1);
    ExpectNear(spine.GetTransform().LocalRotation(), QUARTER_TURN);

    animator.SetTrigger("Run");
    Run(1);  // the fade starts at the end of this frame: all Idle still
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(animator.NextStateName(), "Run");
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {0, 0, 0}, TOLERANCE));

    Run(1);  // halfway through the fade
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {1, 0, 2}, TOLERANCE));
    ExpectNear(hips.GetTransform().LocalRotation(), Quaternion::Euler(0, 45, 0));
    // the spine, keyed by Idle only, is halfway back to where it was when first posed
    ExpectNear(spine.GetTransform().LocalRotation(), Quaternion::Euler(0, 45, 0));

    Run(1);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_EQ(animator.NextStateName(), "");
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {2, 0, 4}, TOLERANCE));
    ExpectNear(hips.GetTransform().LocalRotation(), QUARTER_TURN);
}

TEST_F(AnimatorTest, TransitionsWaitForARunningCrossFade) {
    // The fade to Run takes 1 s, or four frames, while the one from Run to Jump has no duration.
    animator.controller = &Controller(
        {{"Run", Type::Trigger}, {"Jump", Type::Trigger}}, {State("Idle"), State("Run"), State("Jump")},
        {Transition("Idle", "Run", {{"Run", Mode::If}}, 1.0f), Transition("Run", "Jump", {{"Jump", Mode::If}})});
    animator.SetTrigger("Run");
    // Starts the fade. The Jump trigger is set after that, so it arrives while the fade is under
    // way.
    Run(1);
    animator.SetTrigger("Jump");
    Run(2);
    // Half the fade is done. The trigger stays set, because transitions are not looked at until
    // the fade is over.
    EXPECT_EQ(animator.NextStateName(), "Run");
    EXPECT_TRUE(animator.GetBool("Jump"));
    Run(2);  // the fade ends, then Run's own transition fires in the same frame
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));
}

// --- override sets

TEST_F(AnimatorTest, AnOverrideSetSwapsAClipByNameAndKeepsStateAndParameters) {
    AnimationClip& defaultRun = PoseClip("Default Run", {1, 0, 0});
    AnimationClip& skinRun = PoseClip("Skin Run", {5, 0, 0});
    AnimationClip& idle = PoseClip("Idle", {0, 3, 0});
    AnimatorController& base = Controller({{"SkeletonSpeedAnim", Type::Float, 1.0f}, {"Jump", Type::Trigger}},
                                          {State("Run", &defaultRun), State("Idle", &idle)});
    animator.controller = &base;
    animator.SetFloat("SkeletonSpeedAnim", 1.1f);
    animator.SetTrigger("Jump");
    Run(1);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {1, 0, 0}, TOLERANCE));

    AnimatorOverrideController skin(&base);
    skin.SetOverride("Default Run", &skinRun);
    animator.SetOverrideController(&skin);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.25f, TOLERANCE);
    EXPECT_FLOAT_EQ(animator.GetFloat("SkeletonSpeedAnim"), 1.1f);
    EXPECT_TRUE(animator.GetBool("Jump"));
    Run(1);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {5, 0, 0}, TOLERANCE));
    animator.Play("Idle");  // clips that are not overridden play as authored
    Run(1);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {0, 3, 0}, TOLERANCE));

    animator.Play("Run");
    animator.SetOverrideController(nullptr);
    Run(1);
    EXPECT_TRUE(Near(hips.GetTransform().LocalPosition(), {1, 0, 0}, TOLERANCE));
    EXPECT_FLOAT_EQ(animator.GetFloat("SkeletonSpeedAnim"), 1.1f);
}

TEST_F(AnimatorTest, AnOverrideSetOnAnotherControllerCarriesMatchingNames) {
    animator.controller = &Controller({{"Speed", Type::Float}, {"Mode", Type::Int}}, {State("Idle"), State("Run")});
    animator.SetFloat("Speed", 2.0f);
    animator.SetInteger("Mode", 4);
    // Leaves the first state, so that carrying over the state can be told apart from starting in
    // the default one.
    animator.Play("Run");
    Run(1);

    // Run is second in the first controller and the only state here, so it must be found by name
    // and not by index. Mode keeps its name but changes type, so its value of 4 cannot carry over.
    AnimatorController& menu = Controller({{"Speed", Type::Float}, {"Mode", Type::Bool}}, {State("Run")});
    AnimatorOverrideController overrides(&menu);
    animator.SetOverrideController(&overrides);
    // The set brings its own controller, which takes the place of the animator's.
    EXPECT_EQ(animator.RuntimeController(), &menu);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
    EXPECT_FALSE(animator.GetBool("Mode"));  // same name, other type: starts at its default
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    // Played time moves across with the state: one frame of 0.25 s at one second per play.
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.25f, TOLERANCE);
}

}  // namespace
