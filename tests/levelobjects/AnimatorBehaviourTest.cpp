// The rider model's animation driver: an object with an animator (a controller made here with the
// rider's flags), the looping footsteps and the start sound, reading the barrel speed variable.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/AnimatorBehaviour.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;
using vexmoor::AnimatorBehaviour;
using vexmoor::Helpers;

constexpr double FRAME = 0.01;  // seconds: five frames to a repeat of the footstep update
// Non-zero on purpose, so that a volume of 0 after the first frame must come from the behaviour
// and not from the set-up.
constexpr float AUTHORED_VOLUME = 0.7f;
const std::string TO_THE_RIGHT = "ToTheRight";
const std::string STARTING(Helpers::IS_GAME_STARTING_ANIM);
const std::string ENDING(Helpers::IS_GAME_ENDING_ANIM);
const std::string STOPPED(Helpers::SKELETON_STOP_ANIM);

class AnimatorBehaviourTest : public vexmoor::testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        controller_ = std::make_unique<engine::AnimatorController>();
        controller_->SetIdentity("Test/Anim/RiderFlags", "RiderFlags");
        // STARTING is the one flag that begins true, so a test can see the start of the run clear
        // it. The others begin false, so a true value means that something set them.
        controller_->parameters = {Flag(TO_THE_RIGHT, false), Flag(STARTING, true), Flag(ENDING, false),
                                   Flag(STOPPED, false)};
        // Sets a known speed, so no test depends on the value stored in the asset. A test that
        // wants another speed for the first update writes it before its first frame.
        BarrelSpeed().Value = 0.0f;
    }

    void TearDown() override {
        // A failing callback shows up as a logged error with a trace, not as an exception in the
        // test, so the log is searched for the trace's line start. This happens before
        // LevelTest::TearDown, so errors logged while the level comes down are not counted.
        if (expectCallbacksToSucceed) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        }
        LevelTest::TearDown();
    }

    static engine::AnimatorParameter Flag(const std::string& name, bool value) {
        engine::AnimatorParameter flag;
        flag.name = name;
        flag.type = engine::AnimatorControllerParameterType::Bool;
        flag.defaultBool = value;
        return flag;
    }

    vexmoor::FloatVariable& BarrelSpeed() { return Asset<vexmoor::FloatVariable>("Variables/BarrelSpeed"); }

    // The rider model before its first frame, with the start sound playing.
    AnimatorBehaviour& MakeModel(bool withAnimator = true) {
        GameObject& object = GameObject::Create("AnimatedModel");
        // Inactive while it is put together, so the behaviour does not start with half of its
        // references set. SetActive(true) below comes after the last of them.
        object.SetActive(false);
        if (withAnimator) {
            animator = &object.AddComponent<engine::Animator>();
            // The animator is given a plain pointer and the fixture keeps the ownership. The
            // controller is released with the fixture, after TearDown has run.
            animator->controller = controller_.get();
        }
        legs = &object.AddComponent<engine::AudioSource>();
        legs->clip = &Clip("Footsteps", 0.4f);
        legs->loop = true;
        legs->volume = AUTHORED_VOLUME;
        startSound = &object.AddComponent<engine::AudioSource>();
        startSound->clip = &Clip("StartSequence", 5.0f);
        behaviour = &object.AddComponent<AnimatorBehaviour>();
        // With UseConstant off the behaviour reads the shared variable, so a test can change the
        // speed at any time through BarrelSpeed().Value.
        behaviour->BarrelSpeed.UseConstant = false;
        behaviour->BarrelSpeed.Variable = &BarrelSpeed();
        behaviour->LegsMoving = legs;
        behaviour->StartSound = startSound;
        object.SetActive(true);
        startSound->Play();
        return *behaviour;
    }

    bool Get(const std::string& flag) { return animator->GetBool(flag); }

    // As a member it captures from before SetUp, so failures during the building of the model are
    // counted too.
    engine::LogCapture log;
    // A test that expects a failing callback sets this to false, which turns off the check in
    // TearDown.
    bool expectCallbacksToSucceed = true;
    engine::Animator* animator = nullptr;
    engine::AudioSource* legs = nullptr;
    engine::AudioSource* startSound = nullptr;
    AnimatorBehaviour* behaviour = nullptr;

private:
    std::unique_ptr<engine::AnimatorController> controller_;
};

// The expected pitch: 0.85 at rest plus 2/15 for each unit of speed, whatever the direction. A
// speed of -6 gives 0.8 + 0.85 = 1.65.
float Pitch(float barrelSpeed) {
    return std::fabs(2.0f * barrelSpeed / 15.0f) + 0.85f;
}

// --- first frame and the repeating update

TEST_F(AnimatorBehaviourTest, TheFirstFrameStartsSilentFootstepsAndUpdatesAtOnce) {
    BarrelSpeed().Value = 3.0f;
    MakeModel();

    RunFramesOf(1, FRAME);

    EXPECT_EQ(behaviour->skeletonAnimator.Get(), animator);
    EXPECT_EQ(legs->volume, 0.0f);
    EXPECT_TRUE(legs->IsPlaying()) << "the loop runs silently from the start";
    EXPECT_FLOAT_EQ(legs->pitch, Pitch(3.0f));
    EXPECT_FLOAT_EQ(legs->pitch, 1.25f);
    EXPECT_TRUE(Get(TO_THE_RIGHT));
    EXPECT_TRUE(behaviour->IsInvoking("AnimateSkeleton"));
    EXPECT_TRUE(startSound->IsPlaying()) << "only the start of the run stops it";
}

TEST_F(AnimatorBehaviourTest, TheFootstepsAndTheDirectionAreUpdatedEveryFiftiethOfASecond) {
    BarrelSpeed().Value = 1.5f;
    MakeModel();
    RunFramesOf(1, FRAME);
    ASSERT_FLOAT_EQ(legs->pitch, Pitch(1.5f));

    BarrelSpeed().Value = -6.0f;
    RunFramesOf(4, FRAME);
    EXPECT_FLOAT_EQ(legs->pitch, Pitch(1.5f)) << "0.04 s after the first update";
    EXPECT_TRUE(Get(TO_THE_RIGHT));
    RunFramesOf(1, FRAME);
    EXPECT_FLOAT_EQ(legs->pitch, Pitch(-6.0f)) << "0.05 s after the first update";
    EXPECT_FALSE(Get(TO_THE_RIGHT));

    BarrelSpeed().Value = 4.5f;
    RunFramesOf(4, FRAME);
    EXPECT_FLOAT_EQ(legs->pitch, Pitch(-6.0f));
    RunFramesOf(1, FRAME);
    EXPECT_FLOAT_EQ(legs->pitch, Pitch(4.5f));
    EXPECT_TRUE(Get(TO_THE_RIGHT));
}

// --- one update

struct SpeedCase {
    // Also becomes the end of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there, with no spaces or dashes.
    const char* name;
    float speed;
    float pitch;
    bool toTheRight;
};

// GoogleTest uses this to print the case by name in its messages instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const SpeedCase& c) {
    return out << c.name;
}

class AnimatorBehaviourSpeedTest : public AnimatorBehaviourTest, public ::testing::WithParamInterface<SpeedCase> {};

// The flag starts on the wrong side each time, so following the speed shows.
TEST_P(AnimatorBehaviourSpeedTest, TheFootstepPitchGrowsWithTheSpeedAndTheFlagFollowsItsSign) {
    const SpeedCase& c = GetParam();
    MakeModel();
    RunFramesOf(1, FRAME);
    animator->SetBool(TO_THE_RIGHT, !c.toTheRight);
    BarrelSpeed().Value = c.speed;

    behaviour->AnimateSkeleton();

    EXPECT_NEAR(legs->pitch, c.pitch, 1e-5f);
    EXPECT_EQ(Get(TO_THE_RIGHT), c.toTheRight);
}

// A speed of 0 counts as not to the right. BarelyForward shows that there is no dead zone: 2 *
// 0.0015 / 15 adds just 0.0002 to the pitch, yet the flag is set.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorBehaviourSpeedTest,
                         ::testing::Values(SpeedCase{"Still", 0.0f, 0.85f, false},
                                           SpeedCase{"Forward", 7.5f, 1.85f, true},
                                           SpeedCase{"Backward", -7.5f, 1.85f, false},
                                           SpeedCase{"BarelyForward", 0.0015f, 0.8502f, true},
                                           SpeedCase{"FastBackward", -15.0f, 2.85f, false}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorBehaviourTest, TheDirectionFlagTurnsBackAndForthWithTheBarrel) {
    MakeModel();
    RunFramesOf(1, FRAME);
    for (const float speed : {2.0f, 5.0f, 0.0f, -1.0f, 3.0f, -0.5f}) {
        BarrelSpeed().Value = speed;
        behaviour->AnimateSkeleton();
        EXPECT_EQ(Get(TO_THE_RIGHT), speed > 0.0f) << "at speed " << speed;
    }
}

// --- event responses

TEST_F(AnimatorBehaviourTest, StartingTheRunLeavesTheStartPoseMakesTheFootstepsHeardAndStopsTheStartSound) {
    MakeModel();
    RunFramesOf(1, FRAME);
    ASSERT_TRUE(Get(STARTING));

    EXPECT_TRUE(behaviour->CallMethod("StartRunAnimation"));

    EXPECT_FALSE(Get(STARTING));
    EXPECT_FLOAT_EQ(legs->volume, 0.05f);
    EXPECT_TRUE(legs->IsPlaying());
    EXPECT_FALSE(startSound->IsPlaying());
    EXPECT_FALSE(Get(STOPPED));
    EXPECT_FALSE(Get(ENDING));
}

TEST_F(AnimatorBehaviourTest, StoppingSetsTheStopFlagOnly) {
    MakeModel();
    RunFramesOf(1, FRAME);

    EXPECT_TRUE(behaviour->CallMethod("StopAnimation"));

    EXPECT_TRUE(Get(STOPPED));
    EXPECT_TRUE(Get(STARTING));
    EXPECT_FALSE(Get(ENDING));
    EXPECT_TRUE(legs->IsPlaying());
    EXPECT_EQ(legs->volume, 0.0f);
}

TEST_F(AnimatorBehaviourTest, TheVictorySetsTheEndingFlagAndStopsTheFootsteps) {
    MakeModel();
    RunFramesOf(1, FRAME);
    behaviour->StartRunAnimation();

    EXPECT_TRUE(behaviour->CallMethod("StartVictoryAnimation"));

    EXPECT_TRUE(Get(ENDING));
    EXPECT_FALSE(legs->IsPlaying());
    EXPECT_FALSE(Get(STOPPED));
}

class AnimatorBehaviourNoAnimatorTest : public AnimatorBehaviourTest,
                                        public ::testing::WithParamInterface<const char*> {};

// A model without an animator: the start and the stop are ignored (its own repeating update, which
// needs the animator, fails on its own each time; it is not what is looked at here).
TEST_P(AnimatorBehaviourNoAnimatorTest, WithoutAnAnimatorTheResponseDoesNothing) {
    expectCallbacksToSucceed = false;
    MakeModel(false);
    RunFramesOf(1, FRAME);
    ASSERT_EQ(behaviour->skeletonAnimator.Get(), nullptr);
    log.Clear();

    EXPECT_TRUE(behaviour->CallMethod(GetParam()));

    EXPECT_EQ(log.Lines().size(), 0u) << "nothing failed";
    EXPECT_EQ(legs->volume, 0.0f);
    EXPECT_TRUE(legs->IsPlaying());
    EXPECT_TRUE(startSound->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Responses, AnimatorBehaviourNoAnimatorTest,
                         ::testing::Values("StartRunAnimation", "StopAnimation"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
