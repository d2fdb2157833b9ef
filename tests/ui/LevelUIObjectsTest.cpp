#include "ui/LevelUIObjects.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/math/Color32.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

using testsupport::LevelIconPrototype;

// Two themes of five levels, First and Second, and a level button filled in place.
class LevelUIObjectsTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Build();
    }
    void TearDown() override {
        icon.reset();
        menu.reset();
        MenuTest::TearDown();
    }

    void Build() {
        first = &AddTheme("First", 5, 0);
        second = &AddTheme("Second", 5, 0);
        icon.emplace();
        menu.emplace();
        menu->Set(0, false);  // loading is over
    }

    LevelUIObjects& Fill(int level, ThemeProgessData& record) {
        icon->ui->SetObject(level, record);
        return *icon->ui;
    }

    ThemeItem* first = nullptr;
    ThemeItem* second = nullptr;
    std::optional<LevelIconPrototype> icon;
    std::optional<testsupport::MenuScreens> menu;
};

TEST_F(LevelUIObjectsTest, TheFirstThemeCountsFromTheTutorialTheOthersFromOne) {
    ThemeProgessData& firstRecord = ThemesManager::GetThemProgressByItem(*first);
    ThemeProgessData& secondRecord = ThemesManager::GetThemProgressByItem(*second);
    const std::vector<std::string> firstLabels{"Tutorial", "1", "2"};
    const std::vector<std::string> secondLabels{"1", "2", "3"};
    for (int level = 0; level < 3; ++level) {
        LevelIconPrototype fresh;
        fresh.ui->SetObject(level, firstRecord);
        EXPECT_EQ(fresh.ui->_LevelNumber->text, firstLabels[static_cast<std::size_t>(level)]);
        EXPECT_FLOAT_EQ(fresh.ui->_LevelNumber->fontSize, level == 0 ? 70.0f : 48.0f) << level;
        fresh.ui->SetObject(level, secondRecord);
        EXPECT_EQ(fresh.ui->_LevelNumber->text, secondLabels[static_cast<std::size_t>(level)]);
    }
}

TEST_F(LevelUIObjectsTest, AFreshThemeOffersOnlyItsFirstLevel) {
    ThemeProgessData& record = ThemesManager::GetThemProgressByItem(*second);
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        LevelUIObjects& button = Fill(level, record);
        EXPECT_EQ(button._ButtonText->text, level == 0 ? "PLAY" : "LOCKED");
        EXPECT_EQ(engine::Color32(button._ButtonImage->color),
                  level == 0 ? engine::Color32(255, 255, 255, 255) : engine::Color32(30, 30, 30, 255));
        EXPECT_EQ(button.Time->text, "Best Time: --");
        EXPECT_FLOAT_EQ(button._Stars->fillAmount, 0.0f);
        EXPECT_FALSE(button.CoinImage->ActiveSelf());
        EXPECT_EQ(button._Level, level);
        EXPECT_EQ(button.ThemePD, &record);
    }
}

TEST_F(LevelUIObjectsTest, FinishedLevelsShowReplayTheirStarsAndBestTimeTheFrontierPlay) {
    ThemeProgessData& record = Finish(*second, {{2, 42.07f}, {1, 61.5f}, {3, 9.0f}, {0, 0.0f}});
    ASSERT_EQ(record.maxLevel, 4);
    struct Expected {
        const char* button;
        float fill;
        const char* time;
    };
    const std::vector<Expected> expected{
        {"REPLAY", 0.68f, "Best Time: 42.07s"}, {"REPLAY", 0.31f, "Best Time: 61.50s"},
        {"REPLAY", 1.0f, "Best Time: 9.00s"},   {"PLAY", 0.0f, "Best Time: --"},
        {"PLAY", 0.0f, "Best Time: --"},
    };
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        const Expected& e = expected[static_cast<std::size_t>(level)];
        LevelUIObjects& button = Fill(level, record);
        EXPECT_EQ(button._ButtonText->text, e.button);
        EXPECT_FLOAT_EQ(button._Stars->fillAmount, e.fill);
        EXPECT_EQ(button.Time->text, e.time);
        EXPECT_EQ(engine::Color32(button._ButtonImage->color), engine::Color32(255, 255, 255, 255));
    }
    EXPECT_EQ(Fill(3, record).GetLevelStars(3), 0) << "level 3 has a result of no stars: a level to play";
}

TEST_F(LevelUIObjectsTest, ABoughtLevelShowsNoTimeAndPlay) {
    ThemeProgessData& record = ThemesManager::GetThemProgressByItem(*second);
    GameData::GetInstance().PurchaseNextLevel(record);
    LevelUIObjects& button = Fill(0, record);
    EXPECT_EQ(button._ButtonText->text, "PLAY");
    EXPECT_EQ(button.Time->text, "Best Time: --");
    EXPECT_FLOAT_EQ(button.LevelTime, 0.0f);
    EXPECT_EQ(Fill(1, record)._ButtonText->text, "PLAY") << "the next level is open";
}

TEST_F(LevelUIObjectsTest, BestTimesAreRoundedToHundredthsTiesToEven) {
    ThemeProgessData& record = Finish(*second, {{1, 0.125f}, {1, 0.375f}, {1, 12.3456f}});
    const std::vector<std::pair<float, const char*>> expected{
        {0.12f, "Best Time: 0.12s"}, {0.38f, "Best Time: 0.38s"}, {12.35f, "Best Time: 12.35s"}};
    for (int level = 0; level < 3; ++level) {
        LevelUIObjects& button = Fill(level, record);
        EXPECT_FLOAT_EQ(button.GetLevelTime(level), expected[static_cast<std::size_t>(level)].first);
        EXPECT_FLOAT_EQ(button.LevelTime, expected[static_cast<std::size_t>(level)].first);
        EXPECT_EQ(button.Time->text, expected[static_cast<std::size_t>(level)].second);
    }
}

TEST_F(LevelUIObjectsTest, ADamagedStarCountShowsTheNearestBar) {
    ThemeProgessData& record = Finish(*second, {{3, 10.0f}, {3, 10.0f}});
    record._LevelData[0].stars = 7;
    record._LevelData[1].stars = -2;
    EXPECT_FLOAT_EQ(Fill(0, record)._Stars->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(Fill(1, record)._Stars->fillAmount, 0.0f);
}

TEST_F(LevelUIObjectsTest, Registered) {
    testsupport::ExpectSceneComponent("LevelUIObjects",
                                      {"_ButtonImage", "_ButtonText", "Time", "_LevelNumber", "_Stars", "CoinImage"},
                                      {"OnLevelClicked"});
    testsupport::ExpectSceneComponent("LevelSelector", {"LevelIcon", "_ContentList"}, {});
}

// Clicks that start a level load the theme's scene: a build list of the test's own.
class LevelUIObjectsStartTest : public LevelUIObjectsTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        UseScenes({"Menu", "First", "Second"});
        Build();
    }
};

TEST_F(LevelUIObjectsStartTest, AnOpenLevelShowsTheLoadingOverlayThenLoadsAFrameLater) {
    ThemeProgessData& record = Finish(*second, {{2, 30.0f}, {1, 30.0f}});
    ThemesManager::CHOOSEN_THEME = second;
    menu->Set(6, true);
    engine::GameObject& button = engine::GameObject::Instantiate(icon->icon);  // a live copy, as the grid holds
    auto& level = *button.GetComponent<LevelUIObjects>();
    level.SetObject(2, record);

    button.GetComponent<engine::Button>()->Press();
    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{6, 7}));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1) << "not yet: the overlay is drawn first";
    Frames(1);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 2);
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, second);
    Frames(1);
    EXPECT_EQ(engine_->Scenes().ActiveSceneName(), "Second");
}

TEST_F(LevelUIObjectsStartTest, ALockedLevelIgnoresTheClick) {
    ThemeProgessData& record = ThemesManager::GetThemProgressByItem(*second);
    ThemesManager::CHOOSEN_THEME = second;
    engine::GameObject& button = engine::GameObject::Instantiate(icon->icon);
    button.GetComponent<LevelUIObjects>()->SetObject(3, record);

    button.GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_FALSE(menu->Shown(7));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_FALSE(engine_->Scenes().HasPendingLoad());
    EXPECT_NE(engine_->Scenes().ActiveSceneName(), "Second");
}

}  // namespace
}  // namespace vexmoor
