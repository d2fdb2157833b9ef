#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"
#include "support/AnimTestSupport.h"

namespace {

using namespace engine;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;
using AnimatorAssetsTest = anim_test::AnimAssetsTest;

TEST_F(AnimatorAssetsTest, LoadsAControllerWithItsParametersStatesAndTransitions) {
    const AnimatorController* rider = Assets().Load<AnimatorController>("Anim/Controllers/Rider");
    ASSERT_NE(rider, nullptr);

    // The sizes are asserted, not merely expected, because the lines after them index into the
    // vectors.
    ASSERT_EQ(rider->parameters.size(), 4u);
    EXPECT_EQ(rider->parameters[0].name, "SkeletonSpeedAnim");
    EXPECT_EQ(rider->parameters[0].type, Type::Float);
    EXPECT_FLOAT_EQ(rider->parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(rider->parameters[1].type, Type::Int);
    EXPECT_EQ(rider->parameters[1].defaultInt, 3);
    EXPECT_EQ(rider->parameters[2].type, Type::Bool);
    EXPECT_TRUE(rider->parameters[2].defaultBool);
    EXPECT_EQ(rider->parameters[3].type, Type::Trigger);

    ASSERT_EQ(rider->states.size(), 2u);
    // The clip a state refers to and a direct load of its path must be one object, not two equal
    // copies.
    EXPECT_EQ(rider->states[0].clip.Get(), Assets().Load<AnimationClip>("Anim/Clips/Idle"));
    EXPECT_FLOAT_EQ(rider->states[0].speed, 1.0f);  // not authored: the default
    EXPECT_EQ(rider->states[1].clip->Name(), "Default Run");
    EXPECT_FLOAT_EQ(rider->states[1].speed, 2.0f);
    EXPECT_EQ(rider->states[1].speedParameter, "SkeletonSpeedAnim");
    EXPECT_EQ(rider->DefaultStateIndex(), 0);

    ASSERT_EQ(rider->transitions.size(), 2u);
    const AnimatorStateTransition& start = rider->transitions[0];
    EXPECT_EQ(start.to, "Run");
    ASSERT_EQ(start.conditions.size(), 1u);
    // This transition fires when its flag turns false. AnAnimatorPlaysTheLoadedOverrideSet depends
    // on that to leave Idle.
    EXPECT_EQ(start.conditions[0].mode, Mode::IfNot);
    EXPECT_EQ(start.duration, 0.0f);
    EXPECT_FALSE(start.hasExitTime);
    const AnimatorStateTransition& reset = rider->transitions[1];
    EXPECT_TRUE(reset.FromAnyState());
    EXPECT_EQ(reset.conditions[0].mode, Mode::Equals);
    EXPECT_FLOAT_EQ(reset.duration, 0.25f);
    EXPECT_TRUE(reset.hasExitTime);
    EXPECT_FLOAT_EQ(reset.exitTime, 0.9f);

    EXPECT_TRUE(rider->Problems().empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AnimatorAssetsTest, ABrokenControllerIsReportedWithItsFileAndLocation) {
    const AnimatorController* bad = Assets().Load<AnimatorController>("Anim/Broken/BadController");
    ASSERT_NE(bad, nullptr);  // still usable: what is sound plays
    // Taken from the database, so the expected messages hold wherever the test data lies.
    const std::string file = Assets().FileOf("Anim/Broken/BadController").string();
    // The vectors are compared as a whole, so the order is checked too: states first, then the
    // default state, then the transitions by index. Each message names the place in the file as a
    // path of keys and indices.
    const std::vector<std::string> expected = {
        "ASSETS: " + file + ": /fields/states/0/speedParameter: no Float parameter \"Grounded\"",
        "ASSETS: " + file + ": /fields/defaultState: unknown state \"Walk\"",
        "ASSETS: " + file + ": /fields/transitions/0/to: unknown state \"Sprint\"",
        "ASSETS: " + file + ": /fields/transitions/1/from: unknown state \"Crouch\"",
        "ASSETS: " + file + ": /fields/transitions/1/conditions/0/parameter: unknown parameter \"Jumping\"",
        "ASSETS: " + file + ": /fields/transitions/2: no condition and no exit time, so it never fires",
    };
    EXPECT_EQ(Errors(), expected);
    EXPECT_EQ(bad->DefaultStateIndex(), 0);  // an unknown default falls back to the first state
}

}  // namespace
