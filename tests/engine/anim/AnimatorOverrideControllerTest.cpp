// Override sets: clips swapped by name over a controller, loaded from their files or changed in
// code, and an animator playing the loaded set.
#include "engine/anim/AnimatorOverrideController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/AnimTestSupport.h"

namespace {

using namespace engine;

using AnimatorOverrideControllerTest = anim_test::AnimAssetsTest;

TEST_F(AnimatorOverrideControllerTest, LoadsAnOverrideSetThatSwapsClipsByName) {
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

TEST_F(AnimatorOverrideControllerTest, SetOverrideReplacesAndRemovesEntries) {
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

// The rider as authored: an animator whose override set wins over its own controller.
TEST_F(AnimatorOverrideControllerTest, AnAnimatorPlaysTheLoadedOverrideSet) {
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
