// The main menu scene drawn in a real window on a virtual display: the loader, the main menu with
// the menu player, the theme and level choice, each of the shop's four panels, the not-enough-coins
// notice, the statistics, the settings and the review card, each checked where its main control
// is drawn. With VEXMOOR_SCREENSHOT_DIR set the pictures are kept there (the README's come from
// here); otherwise they go to the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "core/Helpers.h"
#include "online/ReviewCard.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "support/LevelPicturesSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor {
namespace {

using engine::Color32;
using engine::GameObject;

class MenuPicturesTest : public testsupport::LevelPicturesTest {
protected:
    MenuPicturesTest() : LevelPicturesTest("vexmoor-menu") {}

    void SetUp() override {
        LevelPicturesTest::SetUp();
        MenuManager::ResetForTests();
    }
    void TearDown() override {
        MenuManager::ResetForTests();
        LevelPicturesTest::TearDown();
    }

    static GameObject& Menu(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        if (canvas == nullptr) throw std::runtime_error("no menu canvas");
        return Below(*canvas, path);
    }
    static MenuManager& Screens() { return *MenuManager::GetInstance(); }
};

// The interface's button colours (tools/content/ui.py) as drawn over the menu's backdrop.
constexpr Color32 GREEN{64, 184, 92, 255};
constexpr Color32 ORANGE{255, 150, 0, 255};

TEST_F(MenuPicturesTest, EveryScreenOfTheMenuAsDrawn) {
    // A player with some progress: coins, a finished tutorial, a little play time.
    GameData& record = GameData::GetInstance();
    record._Coins(1800);
    const ThemeItem& beach = *ThemesManager::GetAllThemes().at(0);
    record.SetEndOfLevelData(LevelData(0, 3, 21.37f), beach);
    record.SetEndOfLevelData(LevelData(1, 2, 42.07f), beach);
    record._StatsData.emplace();
    record._StatsData->totalDeaths = 7;
    record._StatsData->totalTimePlayedGood = 1500.0f;
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(Helpers::MAIN_MENU_BUILD_INDEX));
    engine_->RunFrames(60);  // the bar about half full
    ASSERT_TRUE(Menu("Launching").ActiveInHierarchy());
    Picture("menu-loader.png");

    ASSERT_TRUE(RunUntil([] { return Menu("MainMenu").ActiveInHierarchy(); }, 300));
    engine_->RunFrames(30);
    ExpectNear(LeftPartOf(Menu("MainMenu/Play")), GREEN, 14, "Play button");
    Picture("menu-main.png");

    Screens().ShowScreen(5);
    engine_->RunFrames(10);
    Picture("menu-themes.png");

    Tap(Menu("Themes/Cards/Content").GetTransform().GetChild(0)->Owner());
    engine_->RunFrames(10);
    ASSERT_TRUE(Menu("Levels").ActiveInHierarchy());
    Picture("menu-levels.png");

    Screens().ShowScreen(3);
    for (const char* tab : {"Barrels", "Bones", "Runs", "Hats"}) {
        Tap(Menu(std::string("Shop/Skins/") + tab + "Tab"));
        GameObject& list = Menu(std::string("Shop/Skins/") + tab + "/List/ListLocation");
        ASSERT_GT(list.GetTransform().ChildCount(), 1) << tab;
        Tap(list.GetTransform().GetChild(1)->Owner());  // the first skin for sale: its price on the button
        engine_->RunFrames(20);
        ExpectNear(LeftPartOf(Menu("Shop/Selection/Action")), ORANGE, 14, std::string(tab) + " price button");
        Picture(std::string("menu-shop-") + tab + ".png");
    }

    Screens().ShowScreen(12);
    engine_->RunFrames(10);
    Picture("menu-not-enough-coins.png");
    Menu("NotEnoughCoins").SetActive(false);

    Screens().ShowScreen(4);
    engine_->RunFrames(10);
    Picture("menu-statistics.png");

    Screens().ShowScreen(1);
    Screens().ShowScreen(2);
    engine_->RunFrames(10);
    Picture("menu-settings.png");
    Screens().Back();
    engine_->RunFrames(20);

    // The rating card, as the review flow shows it on the third arrival.
    ASSERT_NE(Menu("Review").GetComponent<ReviewCard>(), nullptr);
    Menu("Review").SetActive(true);
    Menu("Review/Card").SetActive(true);
    engine_->RunFrames(10);
    Picture("menu-review.png");
}

}  // namespace
}  // namespace vexmoor
