#include "ui/SkinPanel.h"

#include <string>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/math/Color32.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "progress/GameData.h"
#include "progress/Launching.h"
#include "ui/MainPlayerSkin.h"
#include "ui/MenuManager.h"
#include "ui/SkinPanelItem.h"
#include "ui/UnlockedSkinNumber.h"

namespace vexmoor {

namespace {

constexpr engine::Color32 LOCKED_COLOR{255, 146, 0, 255};
constexpr engine::Color32 UNLOCKED_COLOR{0, 227, 0, 255};
constexpr engine::Color32 CHOOSEN_COLOR{0, 185, 255, 255};
constexpr int NOT_ENOUGH_COINS_SCREEN = 12;

bool SameSkin(const SkinItem* left, const SkinItem* right) {
    return left != nullptr && right != nullptr && left->skinName() == right->skinName();
}

// The grid items of a panel: the SkinPanelItem of each child of ListLocation, inactive ones too.
template <class F>
void ForEachItem(const engine::Ref<engine::GameObject>& listLocation, F&& visit) {
    for (engine::Transform* child : listLocation->GetTransform().Children())
        if (SkinPanelItem* item = child->Owner().GetComponent<SkinPanelItem>()) visit(*item);
}

}  // namespace

VEX_REGISTER(SkinPanel) {
    type.Field("ListLocation", &SkinPanel::ListLocation)
        .Field("panelSkinType", &SkinPanel::panelSkinType)
        .Field("_SkinManager", &SkinPanel::_SkinManager)
        .Field("SkinNameText", &SkinPanel::SkinNameText)
        .Field("PriceText", &SkinPanel::PriceText)
        .Field("ActionButtonText", &SkinPanel::ActionButtonText)
        .Field("ActionButton", &SkinPanel::ActionButton)
        .Method("SetSkinStatus", &SkinPanel::SetSkinStatus)
        .Method("UnlockSkin", &SkinPanel::UnlockSkin)
        .Method("RemoveLock", &SkinPanel::RemoveLock)
        .Method("SetSelectionColors", &SkinPanel::SetSelectionColors);
}

SkinPanel* SkinPanel::FindActive() {
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) return nullptr;
    for (SkinPanel* panel : running->GetWorld().FindObjectsOfType<SkinPanel>())
        if (panel->IsActiveAndEnabled() && !panel->IsDestroyRequested()) return panel;
    return nullptr;
}

// --- lifecycle

void SkinPanel::Awake() {
    skinItemList.clear();
    for (SkinItem* skin : Helpers::GetAllSkinsOfType(panelSkinType)) skinItemList.emplace_back(skin);
    StartCoroutine(AwakeInCourotine());
}

void SkinPanel::OnEnable() {
    if (SelectedItem) SetSelectedItem(SelectedItem.Get());
    if (panelSkinType == SkinType::Run) _SkinManager->RunPanelEnabled();
}

void SkinPanel::OnDisable() {
    if (panelSkinType != SkinType::Run) return;
    // When the whole scene goes, the menu player may be gone before this panel.
    if (_SkinManager && !_SkinManager->IsDestroyRequested()) _SkinManager->RunPanelDisabled();
    SelectedItem = nullptr;
}

engine::Coroutine SkinPanel::AwakeInCourotine() {
    // The list is filled on creation and never changed after, so it can be walked across the waits.
    for (const engine::Ref<SkinItem>& skin : skinItemList) {
        SetSkin(skin.Get());
        co_await engine::WaitForEndOfFrame{};
    }
}

// --- selection

void SkinPanel::SetSkin(SkinItem* item) {
    if (item == nullptr) return;
    if (item->skinName() != GameData::GetInstance().GetChoosenSkinItemOfType(panelSkinType)) return;
    ChoosenItem = item;
    SetSelectedItem(item);
}

void SkinPanel::SetSelectedItem(SkinItem* item) {
    SelectedItem = item;
    const SkinItem& selected = *SelectedItem;
    // Until the start-up sequence has found the worn skin, no skin counts as worn.
    if (SameSkin(&selected, ChoosenItem.Get()))
        _SkinStatus = SkinStatus::Choosen;
    else if (selected.price == 0 || GameData::GetInstance().isSkinPurchased(selected))
        _SkinStatus = SkinStatus::Unlocked;
    else
        _SkinStatus = SkinStatus::Locked;
    SetSkinStatus(false);
}

void SkinPanel::SetSkinStatus(bool ActionButtonPressed) {
    Invoke("SetSelectionColors", SELECTION_COLORS_DELAY);
    const SkinItem& selected = *SelectedItem;
    SkinNameText->text = selected.skinName();
    engine::Image* buttonImage = ActionButton->GetComponent<engine::Image>();
    if (buttonImage == nullptr) engine::ThrowNullReference("SkinPanel.ActionButton's Image");

    switch (_SkinStatus) {
        case SkinStatus::Locked:
            if (!ActionButtonPressed) {
                _SkinManager->UpdateSkin(selected.skinName(), panelSkinType, false);
                ActionButtonText->SetEnabled(false);
                PriceText->SetEnabled(true);
                PriceText->text = std::to_string(selected.price);
                buttonImage->color = LOCKED_COLOR;
            } else if (GameData::GetInstance()._Coins() >= selected.price) {
                UnlockSkin();
                _SkinStatus = SkinStatus::Choosen;
                ChoosenItem = SelectedItem;
                SetSkinStatus(false);
            } else {
                MenuManager* menu = MenuManager::GetInstance();
                if (menu == nullptr) engine::ThrowNullReference("MenuManager.GetInstance()");
                menu->ShowScreen(NOT_ENOUGH_COINS_SCREEN);
            }
            break;
        case SkinStatus::Unlocked:
            if (!ActionButtonPressed) {
                _SkinManager->UpdateSkin(selected.skinName(), panelSkinType, false);
                ActionButtonText->SetEnabled(true);
                ActionButtonText->text = USE_STRING;
                PriceText->SetEnabled(false);
                buttonImage->color = UNLOCKED_COLOR;
            } else {
                _SkinStatus = SkinStatus::Choosen;
                ChoosenItem = SelectedItem;
                SetSkinStatus(false);
            }
            break;
        case SkinStatus::Choosen:
            _SkinManager->UpdateSkin(selected.skinName(), panelSkinType, true);
            PriceText->SetEnabled(false);
            ActionButtonText->SetEnabled(true);
            ActionButtonText->text = EQUIPPED_STRING;
            buttonImage->color = CHOOSEN_COLOR;
            break;
    }
}

void SkinPanel::UnlockSkin() {
    GameData::GetInstance().BuySkin(*SelectedItem);
    if (UnlockedSkinNumber* counter = engine::Engine::Current().GetWorld().FindObjectOfType<UnlockedSkinNumber>())
        counter->StartCounting();
    // The main menu's badge counts the skins the balance affords: fewer coins now, one skin fewer to buy.
    if (Launching* loader = Launching::GetInstance()) loader->RecountOpenSkins();
    RemoveLock();
}

void SkinPanel::RemoveLock() {
    const SkinItem* selected = SelectedItem.Get();
    ForEachItem(ListLocation, [selected](SkinPanelItem& item) {
        if (SameSkin(item._item.Get(), selected)) item.Locked->SetActive(false);
    });
}

void SkinPanel::SetSelectionColors() {
    // Also runs 0.1 s after the Run panel closed and forgot its selection: then nothing is selected.
    const SkinItem* selected = SelectedItem.Get();
    ForEachItem(ListLocation, [selected](SkinPanelItem& item) {
        if (SameSkin(item._item.Get(), selected))
            item.SelectedImage->SetActive(true);
        else if (item.Owner().ActiveSelf())
            item.SelectedImage->SetActive(false);
    });
}

}  // namespace vexmoor
