/*
 * Starts a theme's progress record from its asset's name; the setters change the field first, so
 * the save that follows includes the new value.
 */
#include "progress/ThemeProgessData.h"

#include "progress/SaveSystem.h"
#include "progress/ThemeItem.h"

namespace vexmoor {

ThemeProgessData::ThemeProgessData(const ThemeItem& theme) : themeName(theme.ThemeName()) {}

void ThemeProgessData::_MaxLevel(int value) {
    maxLevel = value;
    SaveSystem::SavePlayer();
}

void ThemeProgessData::_ThemeName(std::string value) {
    themeName = std::move(value);
    SaveSystem::SavePlayer();
}

}  // namespace vexmoor
