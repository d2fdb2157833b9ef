#include "ui/UnlockedSkinNumber.h"

#include <string>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "ui/SkinPanel.h"

namespace vexmoor {

VEX_REGISTER(UnlockedSkinNumber) {
    type.Method("UpdateNumber", &UnlockedSkinNumber::UpdateNumber)
        .Method("StartCounting", &UnlockedSkinNumber::StartCounting);
}

void UnlockedSkinNumber::OnEnable() {
    StartCounting();
}

void UnlockedSkinNumber::StartCounting() {
    CancelInvoke("UpdateNumber");  // a restart replaces a wait still running
    InvokeRepeating("UpdateNumber", FIRST_UPDATE_DELAY, UPDATE_INTERVAL);
}

void UnlockedSkinNumber::UpdateNumber() {
    const SkinPanel* panel = SkinPanel::FindActive();
    if (panel == nullptr) return;
    const SkinType kind = panel->panelSkinType;
    const bool hats = kind == SkinType::Hat;

    int owned = hats ? 0 : 1;  // the free default, never bought; the "None" hat is no hat
    for (const PurchasedSkinData& bought : GameData::GetInstance()._PurchasedSkinList)
        if (bought._SkinType == kind) ++owned;
    int total = static_cast<int>(Helpers::GetAllSkinsOfType(kind).size());
    if (hats) --total;

    engine::Text* text = GetComponent<engine::Text>();
    if (text == nullptr) engine::ThrowNullReference("UnlockedSkinNumber's Text");
    text->text = std::to_string(owned) + "/" + std::to_string(total);
    CancelInvoke("UpdateNumber");
}

}  // namespace vexmoor
