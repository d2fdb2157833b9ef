#include "progress/ThemesManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"

namespace vexmoor {

namespace fs = std::filesystem;

const std::vector<ThemeItem*>& ThemesManager::GetAllThemes() {
    // An empty list counts as not loaded, so a scan that found no themes is repeated at the next
    // call.
    if (!ThemeItemList.empty()) return ThemeItemList;
    engine::AssetDatabase& assets = engine::Engine::Current().Assets();

    // Only the files directly in the folder: its subfolders hold the level assets, whose level
    // templates should not all be built just to list the themes.
    std::string folder(THEMES_PATH);
    while (folder.ends_with('/')) folder.pop_back();
    std::vector<std::string> paths;
    // With an error code, a folder that cannot be opened gives no paths instead of an exception.
    std::error_code error;
    for (fs::directory_iterator it(assets.Root() / "resources" / folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error))
            paths.push_back(folder + "/" + it->path().stem().string());
    }
    std::sort(paths.begin(), paths.end());  // resource-path order, as the asset database lists folders

    std::vector<ThemeItem*> themes;
    for (const std::string& path : paths)
        if (ThemeItem* theme = assets.Load<ThemeItem>(path)) themes.push_back(theme);
    // Lookups use the position, which equals `index` only without gaps: indices 0, 1, 2 match, but
    // with 0 and 2 alone, index 2 lands at position 1.
    std::stable_sort(themes.begin(), themes.end(),
                     [](const ThemeItem* left, const ThemeItem* right) { return left->index < right->index; });
    ThemeItemList = std::move(themes);
    return ThemeItemList;
}

ThemeItem& ThemesManager::ChosenThemeOrThrow() {
    if (CHOOSEN_THEME == nullptr) engine::ThrowNullReference("ThemesManager.CHOOSEN_THEME");
    return *CHOOSEN_THEME;
}

ThemeItem* ThemesManager::GetThemeItemByIndex(int index) {
    // The sign is checked before the cast, which would turn -1 into a huge position.
    if (index < 0 || index >= static_cast<int>(ThemeItemList.size())) return nullptr;
    return ThemeItemList[static_cast<std::size_t>(index)];
}

int ThemesManager::GetThemeLevelsNumber(const ThemeItem& theme) {
    const ThemeItem* listed = GetThemeItemByIndex(theme.index);
    return listed != nullptr ? listed->NumberOfLevels : theme.NumberOfLevels;
}

ThemeProgessData& ThemesManager::GetThemProgressByItem(const ThemeItem& theme) {
    MyList<ThemeProgessData>& themes = GameData::GetInstance()._ThemeData;
    for (ThemeProgessData& progress : themes)
        if (progress.themeName == theme.ThemeName()) return progress;
    return themes.Add(ThemeProgessData(theme));
}

ThemeProgessData* ThemesManager::GetThemeProgressByOrder(int order) {
    const ThemeItem* theme = GetThemeItemByIndex(order);
    return theme != nullptr ? &GetThemProgressByItem(*theme) : nullptr;
}

int ThemesManager::GetStarsCollectedOfTheme(int index) {
    const ThemeProgessData* progress = GetThemeProgressByOrder(index);
    if (progress == nullptr) return 0;
    int stars = 0;
    for (const LevelData& result : progress->_LevelData) stars += result.stars;
    return stars;
}

bool ThemesManager::IsThemeUnLocked(const ThemeItem& theme) {
    if (theme.StarsNeededToUnlock == 0) return true;
    // A theme at index 2 needing 10 stars stays locked while theme 1 has results of 3, 3 and 2,
    // which make 8. Index 0 with a star requirement would ask for position -1, get 0 stars and
    // stay locked.
    return GetStarsCollectedOfTheme(theme.index - 1) >= theme.StarsNeededToUnlock;
}

bool ThemesManager::IsThemeCompleted(const ThemeItem& theme) {
    // Compares counts only, so it relies on there being one result per level.
    return GetThemProgressByItem(theme)._LevelData.Count() == GetThemeLevelsNumber(theme);
}

void ThemesManager::LoadLevel(ThemeItem& theme, int LevelNumber) {
    CHOOSEN_THEME = &theme;
    LevelManager::LevelCurrentIndexed = LevelNumber;
    engine::Engine::Current().Scenes().LoadScene(theme.ThemeName());
}

void ThemesManager::LoadFirstUnfinishedLevel(ThemeItem& theme) {
    const ThemeProgessData& progress = GetThemProgressByItem(theme);
    const int levelCount = GetThemeLevelsNumber(theme);
    for (int level = 0; level < levelCount; ++level) {
        // Matches the stored level number, not the position: results for levels 0, 1 and 3 make
        // level 2 the one to play.
        const bool hasResult = std::any_of(progress._LevelData.begin(), progress._LevelData.end(),
                                           [level](const LevelData& result) { return result.level == level; });
        if (!hasResult) {
            LoadLevel(theme, level);
            return;
        }
    }
    // Nothing left unfinished: the theme is played again from its first level.
    LoadLevel(theme, 0);
}

void ThemesManager::ResetForTests() {
    ThemeItemList.clear();
    CHOOSEN_THEME = nullptr;
}

}  // namespace vexmoor
