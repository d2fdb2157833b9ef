#include "ui/ThemeUI.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/ui/Button.h"
#include "progress/ThemesManager.h"
#include "ui/MenuManager.h"

namespace vexmoor {

namespace {

constexpr int STARS_PER_LEVEL = 3;
constexpr int LEVEL_SELECTION_SCREEN = 6;

}  // namespace

VEX_REGISTER(ThemeUI) {
    type.Field("Locked", &ThemeUI::Locked)
        .Field("ThemeNameText", &ThemeUI::ThemeNameText)
        .Field("ImageBackground", &ThemeUI::ImageBackground)
        .Field("StarsCollected", &ThemeUI::StarsCollected)
        .Field("LockText", &ThemeUI::LockText)
        .Method("SelectLevelInTheme", &ThemeUI::SelectLevelInTheme);
}

void ThemeUI::SetObject(ThemeItem& item) {
    _ThemeItem = &item;
    ThemeNameText->SetText(item.ThemeName());
    if (ThemesManager::IsThemeUnLocked(item)) {
        Locked->SetActive(false);
        StarsCollected->SetActive(true);
        engine::Text* stars = StarsCollected->GetComponentInChildren<engine::Text>(true);
        if (stars == nullptr) engine::ThrowNullReference("ThemeUI.StarsCollected's Text");
        stars->SetText(std::to_string(ThemesManager::GetStarsCollectedOfTheme(item.index)) + "/" +
                       std::to_string(item.NumberOfLevels * STARS_PER_LEVEL));
        engine::Ref<engine::Button>(GetComponent<engine::Button>())->onClick.Add(*this, "SelectLevelInTheme");
    } else {
        const ThemeItem* previous = ThemesManager::GetThemeItemByIndex(item.index - 1);
        if (previous == nullptr) engine::ThrowNullReference("ThemeUI: the theme before " + item.ThemeName());
        LockText->SetText("Collect " + std::to_string(item.StarsNeededToUnlock) + " Stars in " + previous->ThemeName() +
                          " theme to unlock");
    }
    ImageBackground->sprite = item.sprite;
}

void ThemeUI::SelectLevelInTheme() {
    ThemeItem& theme = _ThemeItem.Checked();
    ThemesManager::CHOOSEN_THEME = &theme;
    if (!ThemesManager::IsThemeUnLocked(theme) || ThemesManager::GetThemeLevelsNumber(theme) < 1) return;
    engine::Ref<MenuManager>(MenuManager::GetInstance())->ShowScreen(LEVEL_SELECTION_SCREEN);
}

}  // namespace vexmoor
