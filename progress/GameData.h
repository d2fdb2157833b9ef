#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Helpers.h"
#include "progress/LevelData.h"
#include "progress/MyList.h"
#include "progress/PurchasedSkinData.h"
#include "progress/SkinType.h"
#include "progress/StatsData.h"
#include "progress/ThemeProgessData.h"

namespace vexmoor {

class SkinItem;
class ThemeItem;

// The save record: all of the player's lasting progress. There is one per process
// (GetInstance), loaded from the save file on first use and kept until the process ends.
//
// Write-through: every setter, operation and list append writes the whole record to the save file
// before it returns, so no caller has to save after using them. Callers that assign `coins` or
// `date` directly call SaveSystem::SavePlayer() themselves.
//
// Not copyable: a copy would take changes that are saved nowhere. Main thread only.
class GameData {
public:
    // A record as on a first launch: no coins, the default skins, no themes, all-zero statistics,
    // no claim date, quality not yet measured. Not the process's record (GetInstance is).
    GameData();
    GameData(GameData&&) = default;
    GameData& operator=(GameData&&) = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The process's record: on the first call read from the save file, or, when there is none
    // (or it is foreign, or damaged beyond recovery), created new and saved at once. The
    // reference stays valid until the process ends.
    [[nodiscard]] static GameData& GetInstance();

    // Test and benchmark hook, never called by the game: drops the process's record, so that the
    // next GetInstance reads the save file again, or installs `replacement` as the record without
    // saving it. References obtained from the old record dangle afterwards.
    static void ResetForTests(std::unique_ptr<GameData> replacement = nullptr);

    // --- properties: the getter returns the field, the setter stores it and saves.
    [[nodiscard]] int _Coins() const { return coins; }
    void _Coins(int value);
    [[nodiscard]] const std::optional<std::string>& _Date() const { return date; }
    void _Date(std::optional<std::string> value);
    [[nodiscard]] int _QualityLevel() const { return qualityLevel; }
    void _QualityLevel(int value);
    [[nodiscard]] const std::string& _BarrelSkinName() const { return barrelSkinName; }
    void _BarrelSkinName(std::string value);
    [[nodiscard]] const std::string& _SkeletonSkinName() const { return skeletonSkinName; }
    void _SkeletonSkinName(std::string value);
    [[nodiscard]] const std::string& _RunSkinName() const { return runSkinName; }
    void _RunSkinName(std::string value);
    [[nodiscard]] const std::string& _HatSkinName() const { return hatSkinName; }
    void _HatSkinName(std::string value);

    // --- operations

    // Gives a record stored before statistics existed all-zero statistics, and saves; a record
    // that has them is left alone. The start-up loader calls it once loading has finished.
    void SetNewData();

    // Merges a finished level's result into the theme's progress (created if needed): for every
    // stored result of the same level, a strictly faster time (or any time over "none") and
    // strictly more stars replace the stored ones, each on its own; without one, the result is
    // appended. Finishing the frontier level (maxLevel) unlocks the next one. A level beyond the
    // frontier (still locked) records nothing.
    void SetEndOfLevelData(LevelData newLevelData, const ThemeItem& theme);

    // Best time in seconds of level `level` of the theme; 0 without a result. Creates the theme's
    // progress record (and saves) when it has none.
    [[nodiscard]] float GetLevelBestTime(int level, const ThemeItem& theme);

    // Buys past the theme's frontier level for Helpers::BUY_NEXT_LEVEL_COST coins: the frontier
    // level gets a result of 0 stars and no time, and the next level is unlocked. Does not check
    // the balance (the caller does). `themeProgress` must be a record of this GameData.
    void PurchaseNextLevel(ThemeProgessData& themeProgress);

    // Takes `numberOfCoins` from the balance (a continue paid with coins) and saves; unchecked.
    void ContinueLevel(int numberOfCoins);

    // Makes `item` the chosen skin of its kind and saves; a kind outside the four changes nothing.
    void UpdateSkin(const SkinItem& item);

    // Pays the item's price and records the purchase (saves); does not choose it. Unchecked.
    void BuySkin(const SkinItem& item);

    // Whether a bought-skin entry has both the item's name and its kind (free skins need none).
    [[nodiscard]] bool isSkinPurchased(const SkinItem& item) const;

    // The chosen skin name of the kind; none for a kind outside the four.
    [[nodiscard]] std::optional<std::string> GetChoosenSkinItemOfType(SkinType type) const;

    // --- stored fields, in stored order
    MyList<PurchasedSkinData> _PurchasedSkinList;  // in order of purchase
    MyList<ThemeProgessData> _ThemeData;           // at most one per theme name, in order of first request
    std::optional<StatsData> _StatsData;           // none in a record stored before statistics existed
    int coins = 0;
    std::string barrelSkinName{Helpers::Default_Barrel_Skin};
    std::string skeletonSkinName{Helpers::Default_Skeleton_Skin};
    std::string runSkinName{Helpers::Default_Run_Skin};
    std::string hatSkinName{Helpers::Default_Hat_Skin};  // "None": no hat
    std::optional<std::string> date;  // day of month "01".."31" of the last daily claim; none if never
    int qualityLevel = -1;            // from the frame-rate probe: -1 not measured, 0 low, 1 normal

private:
    static inline std::unique_ptr<GameData> _Instance;
};

}  // namespace vexmoor
