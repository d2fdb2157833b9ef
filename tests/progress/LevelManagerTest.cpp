#include "progress/LevelManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/NullReferenceError.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

using testsupport::ProgressTest;

class LevelManagerTest : public ProgressTest {};

TEST_F(LevelManagerTest, NewProcessStartsAtLevelOneWithNoTheme) {
    EXPECT_EQ(LevelManager::GetCurrentLevelIndex(), 1);
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, nullptr);
    LevelManager::SetLevelNumber(3);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 3);
}

TEST_F(LevelManagerTest, LoadsTheChosenLevelsAsset) {
    for (ThemeItem* theme : ThemesManager::GetAllThemes()) {
        // Level assets are numbered from 0, so a theme with NumberOfLevels 2 must have
        // "Themes/<name>/0" and "Themes/<name>/1".
        for (int level = 0; level < theme->NumberOfLevels; ++level) {
            ThemesManager::CHOOSEN_THEME = theme;
            LevelManager::SetLevelNumber(level);
            const LevelItem* item = LevelManager::GetCurrentLevelItem();
            const std::string path = "Themes/" + theme->ThemeName() + "/" + std::to_string(level);
            ASSERT_NE(item, nullptr) << path;
            EXPECT_EQ(item->ResourcePath(), path);
            EXPECT_EQ(LevelManager::levelItem, item);
        }
    }
}

TEST_F(LevelManagerTest, MissingLevelAssetGivesNone) {
    ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().front();
    LevelManager::SetLevelNumber(99);
    EXPECT_EQ(LevelManager::GetCurrentLevelItem(), nullptr);
}

TEST_F(LevelManagerTest, LevelNameIsItsTemplatesName) {
    WriteAsset("Levels/Cove", R"({"object": {"name": "Sunken Cove"}})");
    WriteAsset("Themes/Shore/0",
               R"({"type": "LevelItem", "fields": {"LevelObject": {"$template": "Levels/Cove"}, "TargetTime": 42}})");
    WriteAsset("Themes/Shore/1", R"({"type": "LevelItem", "fields": {"TargetTime": 50}})");
    WriteAsset("Themes/Shore", R"({"type": "ThemeItem", "fields": {"NumberOfLevels": 2}})");
    StartEngine(OwnAssets());
    // The theme is picked after StartEngine because the restart resets ThemesManager and forgets
    // its catalogue. Shore is the only theme written, so front() is Shore.
    ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().front();

    LevelManager::SetLevelNumber(0);
    ASSERT_NE(LevelManager::GetCurrentLevelItem(), nullptr);
    EXPECT_EQ(LevelManager::GetLevelName(), "Sunken Cove");
    EXPECT_EQ(LevelManager::levelItem->GetTargetTime(), 42.0f);

    LevelManager::SetLevelNumber(1);
    ASSERT_NE(LevelManager::GetCurrentLevelItem(), nullptr);
    // The level itself loads, as the assertion above shows. Only asking for its name throws.
    EXPECT_THROW((void)LevelManager::GetLevelName(), engine::NullReferenceError) << "a level without a template";
}

TEST_F(LevelManagerTest, NothingChosenIsANullReference) {
    // No theme is set here, so the call throws instead of returning null as it does for a missing
    // asset.
    EXPECT_THROW(LevelManager::GetCurrentLevelItem(), engine::NullReferenceError);
    EXPECT_THROW((void)LevelManager::GetLevelName(), engine::NullReferenceError);
}

}  // namespace
}  // namespace vexmoor
