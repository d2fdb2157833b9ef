#include "ui/SkinPanelItem.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/GameData.h"
#include "ui/SkinPanel.h"

namespace vexmoor {

VEX_REGISTER(SkinPanelItem) {
    type.Field("SkinImage", &SkinPanelItem::SkinImage)
        .Field("SkinPrice", &SkinPanelItem::SkinPrice)
        .Field("Locked", &SkinPanelItem::Locked)
        .Field("SelectedImage", &SkinPanelItem::SelectedImage)
        .Field("SkinNoImageText", &SkinPanelItem::SkinNoImageText)
        .Method("ButtonClicked", &SkinPanelItem::ButtonClicked);
}

void SkinPanelItem::SetSkinPrefabObject(SkinItem* item) {
    _item = item;
    const SkinItem& skin = *_item;
    if (skin.sprite.empty()) {
        SkinImage->SetEnabled(false);
        SkinNoImageText->SetEnabled(true);
        SkinNoImageText->text = skin.skinName();
    } else {
        SkinImage->sprite = skin.sprite;
        SkinImage->SetEnabled(true);
        SkinNoImageText->SetEnabled(false);
    }
    if (skin.price == 0 || GameData::GetInstance().isSkinPurchased(skin))
        Locked->SetActive(false);
    else
        SkinPrice->text = std::to_string(skin.price);
}

void SkinPanelItem::ButtonClicked() {
    SkinPanel* active = SkinPanel::FindActive();
    if (active == nullptr) engine::ThrowNullReference("the active SkinPanel");
    panel = active;
    active->SetSelectedItem(_item.Get());
    // The other items' highlights follow with the panel's scheduled refresh.
    SelectedImage->SetActive(true);
}

}  // namespace vexmoor
