#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "progress/SkinItem.h"
#include "progress/SkinType.h"

namespace vexmoor {

// Dresses a rider model (the menu player, the player of every level) in the four worn skins of
// the save record: the barrel model, the bones' material, the run animation and the hat. The
// shop also previews skins through it (not saved) and equips them (saved).
//
// The model is authored outside the program; the code relies on: the hats being the children of
// child 2 of AnimatedModel and of Ragdoll, in HatNumber order; a ChangeBoneMaterial in
// AnimatedModel's hierarchy; and the animator's controller playing a clip named
// MENU_RUN_CLIP in the main menu scene and LEVEL_RUN_CLIP everywhere else.
class MainPlayerSkin : public engine::Component {
public:
    static constexpr std::string_view MENU_RUN_CLIP = "Running@Silly Dancing";
    static constexpr std::string_view LEVEL_RUN_CLIP = "Default Run";
    static constexpr int HAT_CONTAINER_CHILD = 2;

    engine::Ref<engine::GameObject> AnimatedModel;      // designer-set: the animated skeleton
    engine::Ref<engine::GameObject> Ragdoll;            // designer-set: the ragdoll of the same skeleton
    engine::Ref<engine::AnimationClip> TPoseClip;       // designer-set: shown when the Run panel closes
    engine::Ref<engine::GameObject> BarrelSpawnParent;  // designer-set: parent of the barrel model
    engine::Ref<engine::Animator> MainRunAnimator;      // AnimatedModel's animator, unless designer-set

    engine::Ref<SkinItem> item;  // the skin applied last
    bool isBarrelFound = false;  // whether a barrel model was replaced (its pose carried over)
    engine::Vector3 BarrelPosition;
    engine::Quaternion BarrelRotation;
    engine::Ref<engine::GameObject> CurrentBarrel;  // the barrel model spawned last; none at start
    engine::Ref<engine::AnimatorOverrideController> animatorOverrideController;  // the override applied last

    // On creation: WearSavedSkins.
    void Awake() override;

    // Takes AnimatedModel's animator when MainRunAnimator is not set, then applies the four worn
    // skins of the save record, none of them saved. The main menu runs it again whenever its main
    // screen opens, putting the shop's previews back to what is worn.
    void WearSavedSkins();

    // Applies the skin of that kind and name (the kind's default when none has that name); with
    // ToBeSaved, also stores it as the worn skin of its kind.
    void UpdateSkin(const std::string& itemName, SkinType skinType, bool ToBeSaved);
    // Apply `item`, of the matching kind.
    void updateBarrelSkin();
    void updateSkeletonSkin();
    void updateRunSkin();
    void updateHatSkin(engine::GameObject& model);

    // The Run skin panel opened: the worn run animation plays and is marked on the panel.
    void RunPanelEnabled();
    // The Run skin panel closed: the model stops animating.
    void RunPanelDisabled();

    // The run clip this scene's controller names: MENU_RUN_CLIP in the main menu scene (by build
    // index), LEVEL_RUN_CLIP elsewhere.
    [[nodiscard]] static std::string_view RunClipName();

private:
    // Installs on MainRunAnimator a new override set over its current one, with `clip` in place
    // of the clip named `clipName`.
    void OverrideClip(std::string_view clipName, engine::AnimationClip* clip);

    // The latest override set this component made, which the animator refers to (shared with a
    // spawned copy, whose animator starts out referring to it too).
    std::shared_ptr<engine::AnimatorOverrideController> ownedOverride_;
};

}  // namespace vexmoor
