#include "ui/MainPlayerSkin.h"

#include <string>

#include "core/Helpers.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/Transform.h"
#include "progress/GameData.h"
#include "ui/ChangeBoneMaterial.h"
#include "ui/SkinPanel.h"

namespace vexmoor {

VEX_REGISTER(MainPlayerSkin) {
    type.Field("AnimatedModel", &MainPlayerSkin::AnimatedModel)
        .Field("Ragdoll", &MainPlayerSkin::Ragdoll)
        .Field("TPoseClip", &MainPlayerSkin::TPoseClip)
        .Field("BarrelSpawnParent", &MainPlayerSkin::BarrelSpawnParent)
        .Field("MainRunAnimator", &MainPlayerSkin::MainRunAnimator)
        .Method("WearSavedSkins", &MainPlayerSkin::WearSavedSkins)
        .Method("RunPanelEnabled", &MainPlayerSkin::RunPanelEnabled)
        .Method("RunPanelDisabled", &MainPlayerSkin::RunPanelDisabled)
        .Method("updateBarrelSkin", &MainPlayerSkin::updateBarrelSkin)
        .Method("updateSkeletonSkin", &MainPlayerSkin::updateSkeletonSkin)
        .Method("updateRunSkin", &MainPlayerSkin::updateRunSkin);
}

void MainPlayerSkin::Awake() {
    WearSavedSkins();
}

void MainPlayerSkin::WearSavedSkins() {
    if (!MainRunAnimator) MainRunAnimator = AnimatedModel->GetComponent<engine::Animator>();
    // Copies: each UpdateSkin may replace a name the record no longer resolves by the default.
    const GameData& record = GameData::GetInstance();
    const std::string barrel = record.barrelSkinName;
    const std::string skeleton = record.skeletonSkinName;
    const std::string run = record.runSkinName;
    const std::string hat = record.hatSkinName;
    UpdateSkin(barrel, SkinType::Barrel, false);
    UpdateSkin(skeleton, SkinType::Skeleton, false);
    UpdateSkin(run, SkinType::Run, false);
    UpdateSkin(hat, SkinType::Hat, false);
}

void MainPlayerSkin::UpdateSkin(const std::string& itemName, SkinType skinType, bool ToBeSaved) {
    item = Helpers::GetSkinItemByName(itemName, skinType);
    const SkinItem& skin = *item;
    switch (skin.skinType) {
        case SkinType::Barrel:
            updateBarrelSkin();
            break;
        case SkinType::Skeleton:
            updateSkeletonSkin();
            break;
        case SkinType::Run:
            updateRunSkin();
            break;
        case SkinType::Hat:
            updateHatSkin(*AnimatedModel);
            updateHatSkin(*Ragdoll);
            break;
    }
    if (ToBeSaved) GameData::GetInstance().UpdateSkin(skin);
}

// --- the four kinds

void MainPlayerSkin::updateBarrelSkin() {
    isBarrelFound = false;
    BarrelPosition = engine::Vector3::Zero();
    BarrelRotation = engine::Quaternion::Identity();
    if (CurrentBarrel) {
        const engine::Transform& old = CurrentBarrel->GetTransform();
        BarrelPosition = old.LocalPosition();
        BarrelRotation = old.LocalRotation();
        engine::GameObject::Destroy(*CurrentBarrel);
        isBarrelFound = true;
    }
    engine::GameObject& barrel = engine::GameObject::Instantiate(*item->Object3d, &BarrelSpawnParent->GetTransform());
    CurrentBarrel = &barrel;
    if (isBarrelFound) {
        barrel.GetTransform().SetLocalPosition(BarrelPosition);
        barrel.GetTransform().SetLocalRotation(BarrelRotation);
    }
}

void MainPlayerSkin::updateSkeletonSkin() {
    // Inactive parts too: a part shown later must not come back in the old bones.
    ChangeBoneMaterial* bones = AnimatedModel->GetComponentInChildren<ChangeBoneMaterial>(true);
    if (bones == nullptr) engine::ThrowNullReference("ChangeBoneMaterial in MainPlayerSkin.AnimatedModel");
    bones->ChangeMaterial(*item);
}

void MainPlayerSkin::updateRunSkin() {
    const SkinItem& skin = *item;
    engine::AnimationClip* clip =
        skin.clip.empty() ? nullptr : engine::Engine::Current().Assets().Load<engine::AnimationClip>(skin.clip);
    OverrideClip(RunClipName(), clip);
}

void MainPlayerSkin::updateHatSkin(engine::GameObject& model) {
    const engine::Transform* container = model.GetTransform().GetChild(HAT_CONTAINER_CHILD);
    if (container == nullptr) engine::ThrowNullReference("the hat container (child 2) of " + model.Name());
    for (engine::Transform* hat : container->Children()) hat->Owner().SetActive(false);
    const int number = item->HatNumber;
    if (number == -1) return;
    engine::Transform* shown = container->GetChild(number);
    if (shown == nullptr) {
        engine::Log::WarningOnce("hat-number-" + item->skinName(), "UI",
                                 "Hat " + std::to_string(number) + " of skin '" + item->skinName() + "' is not on " +
                                     model.Name() + "; no hat shown");
        return;
    }
    shown->Owner().SetActive(true);
}

// --- the Run panel

void MainPlayerSkin::RunPanelEnabled() {
    const std::string worn = GameData::GetInstance().runSkinName;
    UpdateSkin(worn, SkinType::Run, false);
    SkinPanel* panel = SkinPanel::FindActive();
    if (panel == nullptr) engine::ThrowNullReference("the active SkinPanel");
    panel->SetSkin(item.Get());
    MainRunAnimator->SetEnabled(true);
}

void MainPlayerSkin::RunPanelDisabled() {
    OverrideClip(MENU_RUN_CLIP, TPoseClip.Get());
    MainRunAnimator->SetEnabled(false);
}

std::string_view MainPlayerSkin::RunClipName() {
    engine::Engine* running = engine::Engine::TryCurrent();
    const bool inMenu =
        running != nullptr && running->Scenes().ActiveSceneBuildIndex() == Helpers::MAIN_MENU_BUILD_INDEX;
    return inMenu ? MENU_RUN_CLIP : LEVEL_RUN_CLIP;
}

void MainPlayerSkin::OverrideClip(std::string_view clipName, engine::AnimationClip* clip) {
    engine::Animator& animator = *MainRunAnimator;
    // A new set over the animator's current one: the current set's controller with its overrides,
    // then this one on top, as a set wrapping the other would play.
    auto overrides = std::make_shared<engine::AnimatorOverrideController>();
    if (const engine::AnimatorOverrideController* current = animator.overrideController.Get()) {
        overrides->controller = current->controller;
        overrides->overrides = current->overrides;
    } else {
        overrides->controller = animator.controller;
    }
    overrides->SetOverride(clipName, clip);
    animator.SetOverrideController(overrides.get());
    animatorOverrideController = overrides.get();
    ownedOverride_ = std::move(overrides);  // the set it replaces is no longer referred to
}

}  // namespace vexmoor
