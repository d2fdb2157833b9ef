#pragma once

#include <string>

#include "progress/LevelData.h"
#include "progress/MyList.h"

namespace vexmoor {

class ThemeItem;

// The progress of one theme, in GameData::_ThemeData; created by
// ThemesManager::GetThemProgressByItem the first time the theme is asked about.
//
// Invariant: _LevelData holds exactly maxLevel results, the one at position i for level i (a
// result is only ever added for the level at maxLevel, which then goes up by one).
//
// Not copyable: callers hold the record in the save record by reference, and a change made to a
// copy would be saved nowhere.
class ThemeProgessData {
public:
    ThemeProgessData() = default;
    // maxLevel 0, the theme asset's name, no results.
    explicit ThemeProgessData(const ThemeItem& theme);
    ThemeProgessData(ThemeProgessData&&) = default;
    ThemeProgessData& operator=(ThemeProgessData&&) = default;
    ThemeProgessData(const ThemeProgessData&) = delete;
    ThemeProgessData& operator=(const ThemeProgessData&) = delete;

    // Each setter stores the field, then saves the whole record.
    [[nodiscard]] int _MaxLevel() const { return maxLevel; }
    void _MaxLevel(int value);
    [[nodiscard]] const std::string& _ThemeName() const { return themeName; }
    void _ThemeName(std::string value);

    // Stored fields, in stored order.
    int maxLevel = 0;       // highest unlocked level number; the number of results
    std::string themeName;  // name of the theme's ThemeItem; themes are matched by it
    MyList<LevelData> _LevelData;
};

}  // namespace vexmoor
