#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/platform/Network.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using hudtest::CHECKPOINT;

class UIManagerTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        hudtest::HudTest::SetUp();
        // Continues never ask for an ad here, but the panel may ask the network.
        engine::Network::SetReachabilityOverride(true);
        PlayLevelNamed("Test Course");  // not the tutorial, which has no banner
        MakeRun();
        BuildHud();
    }
    void TearDown() override {
        hudtest::HudTest::TearDown();
        engine::Network::SetReachabilityOverride(std::nullopt);
    }

    // The level-start overlay and its two optional pieces: which are shown.
    struct Overlay {
        bool overlay;
        bool chooser;
        bool banner;
        bool operator==(const Overlay&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Overlay& o) {
            return os << "{overlay " << o.overlay << ", chooser " << o.chooser << ", banner " << o.banner << "}";
        }
    };
    [[nodiscard]] Overlay Shown() const {
        return {hud_.overlay->ActiveSelf(), hud_.chooser->ActiveSelf(), hud_.banner->ActiveSelf()};
    }
    void HideOverlay() {
        hud_.overlay->SetActive(false);
        hud_.chooser->SetActive(false);
        hud_.banner->SetActive(false);
    }
    [[nodiscard]] bool PanelShown() const { return hud_.panel->ActiveSelf(); }
    // Copies of the level-complete panel under the HUD, not counting those on their way out.
    [[nodiscard]] int LevelCompletePanels() const {
        int count = 0;
        for (const engine::Transform* child : hud_.ui->GetTransform().Children())
            if (!child->Owner().IsDestroyRequested() && child->Find("NextLevelButton") != nullptr) ++count;
        return count;
    }
};

// --- the level-start overlay

TEST_F(UIManagerTest, EverySpawnShowsTheOverlayAndTheStartHidesIt) {
    HideOverlay();
    PublishSpawnPoint();
    EXPECT_EQ(Shown(), (Overlay{true, true, true}));

    StartRun();
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameRunning);
    EXPECT_FALSE(hud_.overlay->ActiveSelf());
}

TEST_F(UIManagerTest, AContinueKeepsDifficultyAndLevelNameHiddenARestartShowsThem) {
    PublishSpawnPoint();
    StartRun();
    PassCheckpoint();
    Lose();
    hud_.gameOver->ContinueButtonPressed();
    engine_->RunFrame();
    ASSERT_EQ(manager_->currentPlayer->GetTransform().Position(), CHECKPOINT);
    EXPECT_EQ(Shown(), (Overlay{true, false, false}));

    StartRun();
    Lose();
    ASSERT_EQ(hud_.gameOver->ContinueCount, 2);
    hud_.ui->RestartLevelButton();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3);
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameSpawning);
    EXPECT_FALSE(manager_->_ContinueFromCheckpointPressed) << "a restart is from the beginning";
    PublishSpawnPoint();
    EXPECT_EQ(manager_->currentPlayer->GetTransform().Position(), hudtest::SPAWN);
    EXPECT_EQ(Shown(), (Overlay{true, true, true}));
}

// --- the level-complete panel

TEST_F(UIManagerTest, TheFinishSpawnsTheLevelCompletePanelUnderTheHudAndTheNextSpawnRemovesIt) {
    PublishSpawnPoint();
    StartRun();
    manager_->SetGameStatus(GameStatus::LevelFinished, false);
    const engine::Ref<engine::GameObject> shown = hud_.ui->NextLevelUIClone;
    ASSERT_NE(shown.Get(), nullptr);
    EXPECT_FALSE(shown->IsTemplate());
    EXPECT_TRUE(shown->ActiveInHierarchy());
    EXPECT_EQ(shown->GetTransform().Parent(), &hud_.ui->GetTransform());
    EXPECT_NE(shown->GetTransform().Find("NextLevelButton"), nullptr);

    hud_.gameOver->ContinueCount = 1;  // left over from this level's continues
    hud_.ui->NextLevelButton();
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameSpawning);
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3);
    PublishSpawnPoint();
    engine_->RunFrame();
    EXPECT_EQ(shown.Get(), nullptr);
    EXPECT_EQ(Shown(), (Overlay{true, true, true}));

    // A second finish gets a panel of its own, the only one under the HUD.
    StartRun();
    manager_->SetGameStatus(GameStatus::LevelFinished, false);
    ASSERT_NE(hud_.ui->NextLevelUIClone.Get(), nullptr);
    EXPECT_EQ(LevelCompletePanels(), 1);
}

TEST_F(UIManagerTest, NextLevelAfterTheThemesLastLevelGoesToTheMainMenu) {
    LevelManager::LevelCurrentIndexed = ThemesManager::GetThemeLevelsNumber(*ThemesManager::CHOOSEN_THEME) - 1;
    PublishSpawnPoint();
    StartRun();
    manager_->SetGameStatus(GameStatus::LevelFinished, false);
    hud_.gameOver->ContinueCount = 0;
    hud_.ui->NextLevelButton();
    EXPECT_TRUE(engine_->Scenes().HasPendingLoad());
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), 0);
}

// --- leaving the run

TEST_F(UIManagerTest, TheMainMenuButtonRestoresNormalTimeAndLoadsTheMenu) {
    PublishSpawnPoint();
    StartRun();
    engine::Time::SetTimeScale(0.3f);
    engine::Time::SetFixedDeltaTime(0.006f);
    hud_.ui->MainMenuButton();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), TimeScaleManager::DefaultTimeScale);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), TimeScaleManager::DefaultFixedTimeScale);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), 0);
}

TEST_F(UIManagerTest, ExitQuitsAndTheScreenshotIsNamedVeskar) {
    EXPECT_FALSE(engine_->QuitRequested());
    hud_.ui->ExitGameButton();
    EXPECT_TRUE(engine_->QuitRequested());

    engine::LogCapture log;
    hud_.ui->TakeScreenShot();  // headless: nothing to capture, but the request names the file
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "screenshot Veskar.jpg not written"));
}

// --- skipping a level

// The skip offer works on the progress of the theme whose scene is loaded, so these runs play in
// the first theme's scene (build index 1) with the HUD laid over it.
class SkipLevelTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        hudtest::HudTest::SetUp();
        ThemesManager::GetThemProgressByItem(Theme());  // the record list's first entry
        ASSERT_EQ(engine_->Scenes().SceneNameAt(1), Theme().ThemeName());
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(1));
        // Only the scene's build index counts here: its own objects make way for the test's run.
        for (engine::GameObject* root : World().Roots()) engine::GameObject::Destroy(*root);
        engine_->RunFrame();
        MakeRun();
        BuildHud();
        PublishSpawnPoint();
    }

    static ThemeItem& Theme() { return *ThemesManager::CHOOSEN_THEME; }
    static ThemeProgessData& Progress() { return GameData::GetInstance()._ThemeData[0]; }
    static int LastLevel() { return ThemesManager::GetThemeLevelsNumber(Theme()) - 1; }

    // The run at `level` is lost, with the theme unlocked up to `maxLevel`.
    void LoseAt(int level, int maxLevel) {
        LevelManager::LevelCurrentIndexed = level;
        Progress().maxLevel = maxLevel;
        Lose();
        ASSERT_TRUE(hud_.panel->ActiveSelf());
    }

    [[nodiscard]] bool MenuLoading() const { return engine_->Scenes().HasPendingLoad(); }
};

constexpr int LAST_LEVEL = -1;  // the theme's last level
constexpr int PAST_LAST = -2;   // an index beyond the theme's levels

struct SkipCase {
    std::string name;
    int level;  // an index, LAST_LEVEL or PAST_LAST
    bool nextUnlocked;
    bool offer;       // the offer to buy comes up
    bool advances;    // the next level of the theme is played
    bool menu;        // the main menu loads
    bool panelStays;  // the game-over panel is still shown
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class SkipButtonTest : public SkipLevelTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipButtonTest, TheSkipButtonGoesOnOffersToBuyOrLeavesForTheMenu) {
    const SkipCase& c = GetParam();
    const int level = c.level == LAST_LEVEL ? LastLevel() : c.level == PAST_LAST ? LastLevel() + 1 : c.level;
    const int maxLevel = c.nextUnlocked ? level + 1 : level;
    LoseAt(level, maxLevel);
    const int coins = GameData::GetInstance()._Coins();

    hud_.ui->SkipLevelInRightPanelClicked();
    EXPECT_EQ(hud_.skipPanel->ActiveSelf(), c.offer);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, c.advances ? level + 1 : level);
    EXPECT_EQ(manager_->getGameStatus(), c.advances ? GameStatus::GameSpawning : GameStatus::GameLost);
    EXPECT_EQ(MenuLoading(), c.menu);
    EXPECT_EQ(hud_.panel->ActiveSelf(), c.panelStays);
    EXPECT_EQ(Progress().maxLevel, maxLevel) << "the button itself buys nothing";
    EXPECT_EQ(GameData::GetInstance()._Coins(), coins);
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipButtonTest,
                         ::testing::Values(SkipCase{"NextLevelLocked", 0, false, true, false, false, true},
                                           SkipCase{"NextLevelUnlocked", 0, true, false, true, false, false},
                                           SkipCase{"LastLevelNotYetFinished", LAST_LEVEL, false, true, false, false,
                                                    true},
                                           // Going on from the last level is the run manager's way to the menu.
                                           SkipCase{"LastLevelFinished", LAST_LEVEL, true, false, false, true, false},
                                           SkipCase{"PastTheLastLevel", PAST_LAST, false, false, false, true, true}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

TEST_F(SkipLevelTest, FiveHundredCoinsBuyTheNextLevelAndLeaveNothing) {
    GameData::GetInstance()._Coins(500);
    LoseAt(0, 0);
    hud_.gameOver->ContinueCount = 1;
    hud_.ui->SkipLevelInRightPanelClicked();
    ASSERT_TRUE(hud_.skipPanel->ActiveSelf());

    hud_.ui->SkipLevelNow();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 0);
    EXPECT_EQ(Progress().maxLevel, 1);
    ASSERT_EQ(Progress()._LevelData.Count(), 1);
    EXPECT_EQ(Progress()._LevelData[0].level, 0);
    EXPECT_EQ(Progress()._LevelData[0].stars, 0);
    EXPECT_EQ(Progress()._LevelData[0].finishDuration, 0.0f);
    EXPECT_FALSE(hud_.skipPanel->ActiveSelf());
    EXPECT_FALSE(hud_.panel->ActiveSelf());
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameSpawning);
    EXPECT_FALSE(MenuLoading());
    EXPECT_EQ(hud_.gameOver->ContinueCount, 1) << "skipping gives no fresh continues";
}

// On a first launch the theme has no record until its first finish: the offer still comes up,
// and the purchase makes the record.
TEST_F(SkipLevelTest, ASkipBeforeTheThemesFirstFinishMakesItsRecord) {
    engine::LogCapture log;
    GameData::GetInstance()._ThemeData = MyList<ThemeProgessData>();
    GameData::GetInstance()._Coins(500);
    LevelManager::LevelCurrentIndexed = 0;
    Lose();
    hud_.ui->SkipLevelInRightPanelClicked();
    EXPECT_TRUE(hud_.skipPanel->ActiveSelf()) << "the next level is locked";

    hud_.ui->SkipLevelNow();
    ASSERT_EQ(GameData::GetInstance()._ThemeData.Count(), 1);
    EXPECT_EQ(Progress()._ThemeName(), Theme().ThemeName());
    EXPECT_EQ(Progress().maxLevel, 1);
    EXPECT_EQ(GameData::GetInstance()._Coins(), 0);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// Records are listed in the order the themes were first finished, not in build order: the skip
// reads and buys on its own theme's record wherever it stands.
TEST_F(SkipLevelTest, ASkipReadsAndBuysOnItsOwnThemesRecordWhereverItIsListed) {
    ThemeItem& other = *ThemesManager::GetAllThemes().at(1);
    MyList<ThemeProgessData> records;
    records.Add(ThemeProgessData(other)).maxLevel = 3;
    records.Add(ThemeProgessData(Theme()));
    GameData::GetInstance()._ThemeData = std::move(records);
    GameData::GetInstance()._Coins(500);
    LevelManager::LevelCurrentIndexed = 0;
    Lose();
    hud_.ui->SkipLevelInRightPanelClicked();
    EXPECT_TRUE(hud_.skipPanel->ActiveSelf()) << "this theme's next level is locked, whatever the other's";

    hud_.ui->SkipLevelNow();
    const MyList<ThemeProgessData>& themes = GameData::GetInstance()._ThemeData;
    ASSERT_EQ(themes.Count(), 2);
    EXPECT_EQ(themes[1]._ThemeName(), Theme().ThemeName());
    EXPECT_EQ(themes[1].maxLevel, 1) << "bought on this theme's record";
    EXPECT_EQ(themes[0].maxLevel, 3) << "the other theme's record untouched";
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 1);
}

TEST_F(SkipLevelTest, FourHundredNinetyNineCoinsBuyNothingAndTheOfferStays) {
    GameData::GetInstance()._Coins(499);
    LoseAt(0, 0);
    hud_.ui->SkipLevelInRightPanelClicked();
    const hudtest::SaveCounter saves;

    hud_.ui->SkipLevelNow();
    EXPECT_TRUE(hud_.toast->Enabled());
    EXPECT_EQ(hud_.toast->text, "Not Enough Coins!");
    EXPECT_EQ(GameData::GetInstance()._Coins(), 499);
    EXPECT_EQ(Progress().maxLevel, 0);
    EXPECT_EQ(Progress()._LevelData.Count(), 0);
    EXPECT_EQ(saves.SavesSince(), 0);
    EXPECT_TRUE(hud_.skipPanel->ActiveSelf());
    EXPECT_TRUE(hud_.panel->ActiveSelf());
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 0);
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameLost);
}

TEST_F(SkipLevelTest, BuyingPastTheThemesLastLevelGoesToTheMenuAfterThePurchase) {
    GameData::GetInstance()._Coins(620);
    LoseAt(LastLevel(), LastLevel());
    hud_.ui->SkipLevelInRightPanelClicked();
    ASSERT_TRUE(hud_.skipPanel->ActiveSelf());

    hud_.ui->SkipLevelNow();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 120);
    EXPECT_EQ(Progress().maxLevel, LastLevel() + 1);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, LastLevel());
    EXPECT_TRUE(MenuLoading());
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), 0);
}

}  // namespace
}  // namespace vexmoor
