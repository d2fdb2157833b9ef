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

namespace {

using namespace engine;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/anim";

class AnimatorAssetsTest : public ::testing::Test {
protected:
    AssetDatabase& Assets() { return engine.Assets(); }
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

    LogCapture log;
    Engine engine{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(AnimatorAssetsTest, LoadsAControllerWithItsParametersStatesAndTransitions) {
    const AnimatorController* rider = Assets().Load<AnimatorController>("Anim/Controllers/Rider");
    ASSERT_NE(rider, nullptr);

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

TEST_F(AnimatorAssetsTest, LoadsAnOverrideSetThatSwapsClipsByName) {
    const AnimatorOverrideController* skin = Assets().Load<AnimatorOverrideController>("Anim/Overrides/RiderSkin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->controller.Get(), Assets().Load<AnimatorController>("Anim/Controllers/Rider"));
    const AnimationClip* defaultRun = Assets().Load<AnimationClip>("Anim/Clips/Default Run");
    const AnimationClip* skinRun = Assets().Load<AnimationClip>("Anim/Clips/SkinRun");
    const AnimationClip* idle = Assets().Load<AnimationClip>("Anim/Clips/Idle");
    EXPECT_EQ(skin->ClipFor(defaultRun), skinRun);
    EXPECT_EQ(skin->ClipFor(idle), idle);
    EXPECT_EQ(skin->ClipFor(nullptr), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AnimatorAssetsTest, SetOverrideReplacesAndRemovesEntries) {
    AnimationClip* idle = Assets().Load<AnimationClip>("Anim/Clips/Idle");
    AnimationClip* skinRun = Assets().Load<AnimationClip>("Anim/Clips/SkinRun");
    AnimationClip* defaultRun = Assets().Load<AnimationClip>("Anim/Clips/Default Run");
    AnimatorOverrideController overrides(Assets().Load<AnimatorController>("Anim/Controllers/Rider"));

    overrides.SetOverride("Default Run", idle);
    overrides.SetOverride("Default Run", skinRun);
    EXPECT_EQ(overrides.overrides.size(), 1u);
    EXPECT_EQ(overrides.GetOverride("Default Run"), skinRun);
    EXPECT_EQ(overrides.ClipFor(defaultRun), skinRun);

    overrides.SetOverride("Default Run", nullptr);
    EXPECT_TRUE(overrides.overrides.empty());
    EXPECT_EQ(overrides.ClipFor(defaultRun), defaultRun);

    overrides.overrides.push_back({"Default Run", nullptr});  // an entry without a clip keeps the original
    EXPECT_EQ(overrides.ClipFor(defaultRun), defaultRun);
}

TEST_F(AnimatorAssetsTest, ABrokenControllerIsReportedWithItsFileAndLocation) {
    const AnimatorController* bad = Assets().Load<AnimatorController>("Anim/Broken/BadController");
    ASSERT_NE(bad, nullptr);  // still usable: what is sound plays
    const std::string file = Assets().FileOf("Anim/Broken/BadController").string();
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

// The rider as authored: an animator whose override set wins over its own controller.
TEST_F(AnimatorAssetsTest, AnAnimatorPlaysTheLoadedOverrideSet) {
    GameObject& rider = GameObject::Create("Rider");
    GameObject& hips = GameObject::Create("mixamorig:Hips");
    hips.GetTransform().SetParent(&rider.GetTransform(), false);
    GameObject& spine = GameObject::Create("mixamorig:Spine");
    spine.GetTransform().SetParent(&hips.GetTransform(), false);
    Animator& animator = rider.AddComponent<Animator>();
    animator.controller = Assets().Load<AnimatorController>("Anim/Broken/BadController");
    animator.overrideController = Assets().Load<AnimatorOverrideController>("Anim/Overrides/RiderSkin");

    EXPECT_EQ(animator.RuntimeController(), Assets().Load<AnimatorController>("Anim/Controllers/Rider"));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("IsGameStarting"));
    EXPECT_EQ(animator.GetInteger("Lives"), 3);

    engine.RunFrameWithDelta(0.25);
    EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 0.25f, 1e-4f);  // Idle raises the hips over 1 s

    animator.SetBool("IsGameStarting", false);
    engine.RunFrameWithDelta(0.25);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    animator.SetFloat("SkeletonSpeedAnim", 1.1f);
    engine.RunFrameWithDelta(0.25);
    EXPECT_NEAR(hips.GetTransform().LocalPosition().x, 5.0f, 1e-4f);  // the skin's run, not the default
    // Run plays at speed 2 × 1.1 through the 2 s skin clip
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 0.25f * 2.0f * 1.1f / 2.0f, 1e-4f);
    EXPECT_EQ(Errors().size(), 6u);  // only the broken controller's own report
}

}  // namespace
