#pragma once

#include <string>
#include <string_view>

#include "progress/LevelItem.h"

namespace vexmoor {

// The level chosen for play within ThemesManager::CHOOSEN_THEME, and its data asset. Class-wide
// so that the choice made in the menu survives the load of the theme's scene; not saved (a new
// process starts at level index 1). Main thread only.
class LevelManager {
public:
    LevelManager() = delete;

    static constexpr std::string_view THEMES_PATH = "Themes/";

    // The chosen level number within the chosen theme, from 0. Set by ThemesManager::LoadLevel,
    // the run's next-level step and SetLevelNumber.
    static inline int LevelCurrentIndexed = 1;
    // The level asset last loaded by GetCurrentLevelItem; owned by the engine's asset database.
    static inline LevelItem* levelItem = nullptr;

    // Loads the asset at "Themes/<chosen theme>/<LevelCurrentIndexed>", keeps it in levelItem and
    // returns it; nullptr (logged by the asset database) when there is none. Raises the engine's
    // null-reference error when no theme is chosen.
    static LevelItem* GetCurrentLevelItem();
    // The name of levelItem's level template. Raises the engine's null-reference error when no
    // level asset is loaded or its template is unset.
    [[nodiscard]] static const std::string& GetLevelName();
    [[nodiscard]] static int GetCurrentLevelIndex() { return LevelCurrentIndexed; }
    static void SetLevelNumber(int currentIndex) { LevelCurrentIndexed = currentIndex; }

    // Test-only: back to the state of a new process (level index 1, no level asset).
    static void ResetForTests();
};

}  // namespace vexmoor
