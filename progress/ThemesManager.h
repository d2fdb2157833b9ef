#pragma once

#include <string_view>
#include <vector>

#include "progress/ThemeItem.h"
#include "progress/ThemeProgessData.h"

namespace vexmoor {

// The theme catalogue and the progress questions about themes. All state is class-wide so that
// it survives scene loads: the menu chooses a theme and a level, loads the theme's scene, and the
// level scene reads the choice back.
//
// Themes are data assets owned by the engine's asset database; the pointers stay valid as long
// as it lives (the whole process in the game). Main thread only.
class ThemesManager {
public:
    ThemesManager() = delete;

    static constexpr std::string_view THEMES_PATH = "Themes/";

    // The loaded catalogue, sorted by `index` (empty until GetAllThemes).
    static inline std::vector<ThemeItem*> ThemeItemList;
    // The theme chosen for play: set by the theme selection screen and by LoadLevel; none at start.
    static inline ThemeItem* CHOOSEN_THEME = nullptr;

    // CHOOSEN_THEME for code that cannot go on without it; none chosen raises the engine's
    // null-reference error, as reading through an unset reference does.
    [[nodiscard]] static ThemeItem& ChosenThemeOrThrow();

    // The catalogue, loaded on first use: every ThemeItem directly in THEMES_PATH, sorted by
    // `index` (equal indices keep resource-path order). Never reloaded while it holds themes.
    static const std::vector<ThemeItem*>& GetAllThemes();

    // The index-based queries below address the loaded catalogue by position without loading it.

    // Catalogue element `index`; nullptr outside the catalogue.
    [[nodiscard]] static ThemeItem* GetThemeItemByIndex(int index);
    // NumberOfLevels of the catalogue element at theme.index (the theme's own value when that
    // position is outside the catalogue).
    [[nodiscard]] static int GetThemeLevelsNumber(const ThemeItem& theme);
    // The theme's progress record in the save record, matched by theme name; created (maxLevel 0,
    // no results) and saved the first time a theme is asked about. Valid for the life of the
    // save record.
    static ThemeProgessData& GetThemProgressByItem(const ThemeItem& theme);
    // GetThemProgressByItem of catalogue element `order`; nullptr outside the catalogue.
    static ThemeProgessData* GetThemeProgressByOrder(int order);
    // Sum of the stars of every result of the theme at catalogue position `index`; 0 outside the
    // catalogue. Creates the theme's progress record when it has none.
    static int GetStarsCollectedOfTheme(int index);

    // Unlocked when it needs no stars, or when the theme just before it in the catalogue
    // (index - 1) holds at least StarsNeededToUnlock stars; earlier themes do not count.
    static bool IsThemeUnLocked(const ThemeItem& theme);
    // Whether every level has a result (a bought level counts).
    static bool IsThemeCompleted(const ThemeItem& theme);

    // Chooses the theme and level number, and asks the engine to load the theme's scene (named
    // like the theme) at the end of the frame.
    static void LoadLevel(ThemeItem& theme, int LevelNumber);
    // LoadLevel of the lowest-numbered level without a result; level 0 when every level has one.
    static void LoadFirstUnfinishedLevel(ThemeItem& theme);

    // Test-only: forgets the catalogue and the chosen theme (the game keeps them for the whole
    // process), so that the next request loads from the current engine's asset database.
    static void ResetForTests();
};

}  // namespace vexmoor
