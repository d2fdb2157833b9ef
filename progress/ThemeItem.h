#pragma once

#include <string>

#include "engine/assets/DataAsset.h"

namespace vexmoor {

// One theme: an authored data asset under "Themes/". Its asset name is also the name of the
// theme's scene and the key of its progress record in the save file.
//
// Authored data keeps `index` 0 to N - 1 without gaps, the theme of index 0 at 0 stars, and level
// assets "Themes/<name>/0" to "Themes/<name>/<NumberOfLevels - 1>".
class ThemeItem : public engine::DataAsset {
public:
    [[nodiscard]] const std::string& ThemeName() const { return Name(); }

    std::string sprite;      // resource path of the theme's card picture; empty for none
    int NumberOfLevels = 0;  // levels are numbered 0 to NumberOfLevels - 1
    int index = 0;           // position in the catalogue, from 0
    // Stars to collect in the previous theme (index - 1) to unlock this one; 0: always unlocked.
    int StarsNeededToUnlock = 0;
};

}  // namespace vexmoor
