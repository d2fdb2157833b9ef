#include "progress/GameData.h"

#include <algorithm>
#include <string>

#include "engine/debug/Log.h"
#include "progress/SaveSystem.h"
#include "progress/SkinItem.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

// Statistics are present from the start, which makes SetNewData do nothing on a record built here.
GameData::GameData() : _StatsData(StatsData{}) {}

GameData& GameData::GetInstance() {
    if (_Instance) return *_Instance;
    if (std::unique_ptr<GameData> stored = SaveSystem::GetGameData()) {
        _Instance = std::move(stored);
        return *_Instance;
    }
    // The record is installed before the save because SavePlayer takes no argument: a GetInstance
    // call made during the save then returns at the first check instead of creating another
    // record.
    _Instance = std::make_unique<GameData>();
    // A first launch leaves a save file behind at once.
    SaveSystem::SavePlayer();
    return *_Instance;
}

void GameData::ResetForTests(std::unique_ptr<GameData> replacement) {
    _Instance = std::move(replacement);
}

void GameData::_Coins(int value) {
    coins = value;
    SaveSystem::SavePlayer();
}

void GameData::_Date(std::optional<std::string> value) {
    date = std::move(value);
    SaveSystem::SavePlayer();
}

void GameData::_QualityLevel(int value) {
    qualityLevel = value;
    SaveSystem::SavePlayer();
}

void GameData::_BarrelSkinName(std::string value) {
    barrelSkinName = std::move(value);
    SaveSystem::SavePlayer();
}

void GameData::_SkeletonSkinName(std::string value) {
    skeletonSkinName = std::move(value);
    SaveSystem::SavePlayer();
}

void GameData::_RunSkinName(std::string value) {
    runSkinName = std::move(value);
    SaveSystem::SavePlayer();
}

void GameData::_HatSkinName(std::string value) {
    hatSkinName = std::move(value);
    SaveSystem::SavePlayer();
}

void GameData::SetNewData() {
    if (_StatsData) return;
    _StatsData.emplace();
    SaveSystem::SavePlayer();
}

void GameData::SetEndOfLevelData(LevelData newLevelData, const ThemeItem& theme) {
    ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(theme);
    bool found = false;
    // Every matching result is merged, not only the first: the walk does not stop at a match.
    for (LevelData& stored : progress._LevelData) {
        if (stored.level != newLevelData.level) continue;
        // A stored time of 0 means none (a bought level): any real time replaces it.
        if (newLevelData.finishDuration < stored.finishDuration || stored.finishDuration == 0.0f)
            stored._FinishDuration(newLevelData.finishDuration);
        if (newLevelData.stars > stored.stars) stored._Stars(newLevelData.stars);
        found = true;
    }
    const int level = newLevelData.level;
    if (!found && level > progress.maxLevel) {
        // A locked level played anyway (from the command line): its result has no place, since
        // result i belongs to level i and levels are unlocked one at a time.
        engine::Log::Warning("SAVE", "result of locked level " + std::to_string(level) + " of " + theme.ThemeName() +
                                         " not recorded (unlocked up to " + std::to_string(progress.maxLevel) + ")");
        return;
    }
    if (!found) progress._LevelData.Add(newLevelData);
    if (level == progress.maxLevel) progress._MaxLevel(level + 1);
}

float GameData::GetLevelBestTime(int level, const ThemeItem& theme) {
    const ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(theme);
    const auto found = std::find_if(progress._LevelData.begin(), progress._LevelData.end(),
                                    [level](const LevelData& result) { return result.level == level; });
    // A bought level that was never finished also gives 0, since that is its stored time.
    return found == progress._LevelData.end() ? 0.0f : found->finishDuration;
}

void GameData::PurchaseNextLevel(ThemeProgessData& themeProgress) {
    _Coins(coins - Helpers::BUY_NEXT_LEVEL_COST);
    // Kept because the setter below changes maxLevel: from 5, the theme moves to 6 and the empty
    // result belongs to level 5. A later real finish of level 5 then merges into that result.
    const int frontier = themeProgress.maxLevel;
    themeProgress._MaxLevel(frontier + 1);
    themeProgress._LevelData.Add(LevelData(frontier, 0, 0.0f));
}

void GameData::ContinueLevel(int numberOfCoins) {
    _Coins(coins - numberOfCoins);
}

void GameData::UpdateSkin(const SkinItem& item) {
    switch (item.skinType) {
        case SkinType::Barrel:
            _BarrelSkinName(item.skinName());
            break;
        case SkinType::Skeleton:
            _SkeletonSkinName(item.skinName());
            break;
        case SkinType::Run:
            _RunSkinName(item.skinName());
            break;
        case SkinType::Hat:
            _HatSkinName(item.skinName());
            break;
    }
}

void GameData::BuySkin(const SkinItem& item) {
    _Coins(coins - item.price);
    _PurchasedSkinList.Add(PurchasedSkinData(item));
}

bool GameData::isSkinPurchased(const SkinItem& item) const {
    // Both must match, so a name shared by two kinds counts only for the kind bought.
    return std::any_of(_PurchasedSkinList.begin(), _PurchasedSkinList.end(), [&item](const PurchasedSkinData& bought) {
        return bought._SkinName == item.skinName() && bought._SkinType == item.skinType;
    });
}

std::optional<std::string> GameData::GetChoosenSkinItemOfType(SkinType type) const {
    switch (type) {
        case SkinType::Barrel:
            return barrelSkinName;
        case SkinType::Skeleton:
            return skeletonSkinName;
        case SkinType::Run:
            return runSkinName;
        case SkinType::Hat:
            return hatSkinName;
    }
    return std::nullopt;
}

}  // namespace vexmoor
