// A new player's first session, end to end, headless, driven only by taps at the places where the
// screen shows the buttons (and by fingers on the course: the autopilot's, or one held back): the
// loader, the main menu, straight into the tutorial on a first launch, the tutorial finished at
// hard, back to the menu, the theme and level choice (the tutorial now REPLAY), a barrel and a hat
// bought with the tutorial's payout and worn in the next level (on the rider and its ragdoll), a
// fall there, the statistics with that death, and the daily coins claimed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/ScreenFinger.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "online/DeviceClock.h"
#include "progress/GameData.h"
#include "progress/Launching.h"
#include "progress/SkinItem.h"
#include "support/LevelPlaySupport.h"
#include "ui/ChooseBarrel.h"
#include "ui/LevelSelector.h"
#include "ui/LevelUIObjects.h"
#include "ui/MainPlayerSkin.h"
#include "ui/MenuManager.h"
#include "ui/SkinPanelItem.h"
#include "ui/UIManager.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::BEACH_SCENE;

constexpr int MENU_SCENE = Helpers::MAIN_MENU_BUILD_INDEX;
constexpr int LOADER_FRAMES = 400;      // the loader fills its bar in a little over 100 frames
constexpr int LEVEL_FRAMES = 60 * 150;  // two and a half minutes of riding at most

class MainMenuJourneyTest : public testsupport::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        MenuManager::ResetForTests();
        // The 12th: the daily offer is 200 coins.
        DeviceClock::Set(DeviceClock::FromLocal({.year = 2027, .month = 3, .day = 12, .hour = 10}));
    }
    void TearDown() override {
        DeviceClock::Reset();
        MenuManager::ResetForTests();
        LevelPlayTest::TearDown();
    }

    static int ActiveScene() { return engine::Engine::Current().Scenes().ActiveSceneBuildIndex(); }

    // An object of the menu's interface by its path below the canvas, shown or not.
    static GameObject& Menu(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        if (canvas == nullptr) throw std::runtime_error("no menu canvas");
        return Below(*canvas, path);
    }
    static bool MenuShows(const std::string& path) { return Menu(path).ActiveInHierarchy(); }

    // The menu scene after the loader: the main menu on screen.
    void ArriveAtTheMainMenu() {
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == MENU_SCENE && GameObject::Find("Canvas") != nullptr; }, 120));
        ASSERT_TRUE(RunUntil([] { return MenuShows("MainMenu"); }, LOADER_FRAMES)) << "the loader never finished";
        EXPECT_FALSE(MenuShows("Launching"));
    }

    // The button of the tutorial guide's `view` while it is on screen, else nullptr.
    static GameObject* GuideButton(const std::string& view) {
        GameObject* guide = GameObject::Find("TutorialGuide");
        if (guide == nullptr) return nullptr;
        engine::Transform* button = guide->GetTransform().Find(view + "/Card/Button");
        return button != nullptr && button->Owner().ActiveInHierarchy() ? &button->Owner() : nullptr;
    }

    // Taps through the tutorial's guide and the level-start overlay until the run goes.
    void StartTheLevel() {
        const bool going = RunUntil(
            [this] {
                if (Status() == GameStatus::GameRunning && engine::Time::TimeScale() > 0.0f) return true;
                for (const char* view : {"FirstView", "SecondView", "ImportantPanel"}) {
                    if (GameObject* button = GuideButton(view)) {
                        Tap(*button);
                        return false;
                    }
                }
                if (Status() == GameStatus::CameraAnimated && Shown("LevelStarting/StartButton")) {
                    // Hard pays the most for a finish.
                    Tap(Hud("LevelStarting/Difficulty/Hard"));
                    Tap(Hud("LevelStarting/StartButton"));
                }
                return false;
            },
            60 * 60);
        ASSERT_TRUE(going) << "the run never started";
    }

    // Rides the level by the autopilot to the level-complete panel, picks the barrel that hides
    // the most coins, and waits for the payout.
    void FinishTheLevel() {
        Autopilot autopilot({.seed = 5});
        engine_->AddSubsystem(autopilot);
        const bool finished = RunUntil(
            [this] {
                // The guide's instruction panel comes up once more at the camera's arrival on a
                // first visit: tap it away like a player.
                if (GameObject* again = GuideButton("ImportantPanel")) Tap(*again);
                return Status() == GameStatus::LevelFinished || Status() == GameStatus::GameLost;
            },
            LEVEL_FRAMES);
        engine_->RemoveSubsystem(autopilot);
        ASSERT_TRUE(finished);
        ASSERT_EQ(Status(), GameStatus::LevelFinished) << "the autopilot lost the level";
        GameObject& panel = EnteredPanel();
        ChooseBarrel& chooser = *panel.GetComponentInChildren<ChooseBarrel>();
        int best = 0;
        for (int i = 1; i < static_cast<int>(chooser.coins.size()); ++i)
            if (chooser.coins[i] > chooser.coins[best]) best = i;
        const int before = GameData::GetInstance()._Coins();
        Tap(*chooser.Barrels.at(static_cast<std::size_t>(best)));
        ASSERT_TRUE(RunUntil([&] { return GameData::GetInstance()._Coins() > before; }, 6 * 60)) << "no payout";
    }

    // From the level-complete panel back to the main menu.
    void BackToTheMenu() {
        Tap(Below(*Hud("").GetComponent<UIManager>()->NextLevelUIClone, "Card/Menu"));
        ArriveAtTheMainMenu();
    }

    // From the main menu through the theme and level screens into level `level` of the first
    // theme.
    void PlayBeachLevel(int level) {
        Tap(Menu("MainMenu/Play"));
        ASSERT_TRUE(MenuShows("Themes"));
        ASSERT_TRUE(RunUntil([] { return Menu("Themes/Cards/Content").GetTransform().ChildCount() > 0; }, 10));
        Tap(Menu("Themes/Cards/Content").GetTransform().GetChild(0)->Owner());
        ASSERT_TRUE(MenuShows("Levels"));
        engine_->RunFrame();
        LevelSelector& grid = *Menu("Levels").GetComponent<LevelSelector>();
        ASSERT_GT(grid.LevelUIList.size(), static_cast<std::size_t>(level));
        Tap(grid.LevelUIList[static_cast<std::size_t>(level)]->Owner());
        ASSERT_TRUE(
            RunUntil([] { return ActiveScene() == BEACH_SCENE && MyGameManager::GetInstance() != nullptr; }, 60));
        EXPECT_EQ(LevelManager::LevelCurrentIndexed, level);
    }

    // Buys the cheapest skin of the open panel's kind that is not free, and equips it: its name.
    std::string BuyTheCheapest(const std::string& tab, SkinType kind) {
        Tap(Menu("Shop/Skins/" + tab + "Tab"));
        GameObject& list = Menu("Shop/Skins/" + tab + "/List/ListLocation");
        for (int i = 0; i < list.GetTransform().ChildCount(); ++i) {
            GameObject& item = list.GetTransform().GetChild(i)->Owner();
            const SkinItem* skin = item.GetComponent<SkinPanelItem>()->_item.Get();
            if (skin == nullptr || skin->price == 0) continue;
            EXPECT_EQ(skin->skinType, kind);
            Tap(item);
            engine_->RunFrames(8);
            Tap(Menu("Shop/Selection/Action"));  // buys
            engine_->RunFrames(8);
            EXPECT_EQ(Menu("Shop/Selection/Action/Caption").GetComponent<engine::Text>()->text, "EQUIPPED");
            return skin->skinName();
        }
        ADD_FAILURE() << "no skin for sale on the " << tab << " panel";
        return {};
    }
};

TEST_F(MainMenuJourneyTest, AFirstSessionFromTheLoaderToTheDailyCoins) {
    // Launch: the menu scene opens on the loader, which fills its bar and shows the main menu.
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(MENU_SCENE));
    engine_->RunFrame();
    EXPECT_TRUE(MenuShows("Launching"));
    ArriveAtTheMainMenu();

    // Play on a first launch goes straight into the tutorial.
    Tap(Menu("MainMenu/Play"));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == BEACH_SCENE && MyGameManager::GetInstance() != nullptr; }, 60));
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 0);
    StartTheLevel();
    FinishTheLevel();
    BackToTheMenu();
    EXPECT_FALSE(MenuShows("Review")) << "the second arrival asks for nothing";

    // The theme and level screens: the tutorial is now REPLAY, the next level PLAY.
    Tap(Menu("MainMenu/Play"));
    ASSERT_TRUE(MenuShows("Themes")) << "with a theme record, Play opens the theme choice";
    ASSERT_TRUE(RunUntil([] { return Menu("Themes/Cards/Content").GetTransform().ChildCount() == 3; }, 10));
    Tap(Menu("Themes/Cards/Content").GetTransform().GetChild(0)->Owner());
    ASSERT_TRUE(MenuShows("Levels"));
    engine_->RunFrame();
    const LevelSelector& grid = *Menu("Levels").GetComponent<LevelSelector>();
    ASSERT_GE(grid.LevelUIList.size(), 3u);
    EXPECT_EQ(grid.LevelUIList[0]->_ButtonText->text, "REPLAY");
    EXPECT_EQ(grid.LevelUIList[1]->_ButtonText->text, "PLAY");
    EXPECT_EQ(grid.LevelUIList[2]->_ButtonText->text, "LOCKED");
    Tap(Menu("Levels/Back"));
    ASSERT_TRUE(MenuShows("Themes"));
    Tap(Menu("Themes/Back"));
    ASSERT_TRUE(MenuShows("MainMenu"));

    const int earned = GameData::GetInstance()._Coins();

    // The shop: a barrel and a hat bought with what the levels paid, and equipped.
    Tap(Menu("MainMenu/Left/Shop"));
    ASSERT_TRUE(MenuShows("Shop"));
    const std::string barrel = BuyTheCheapest("Barrels", SkinType::Barrel);
    const std::string hat = BuyTheCheapest("Hats", SkinType::Hat);
    const SkinItem* hatSkin = Helpers::GetSkinItemByName(hat, SkinType::Hat);
    const SkinItem* barrelSkin = Helpers::GetSkinItemByName(barrel, SkinType::Barrel);
    ASSERT_NE(hatSkin, nullptr);
    ASSERT_NE(barrelSkin, nullptr);
    EXPECT_EQ(GameData::GetInstance()._Coins(), earned - hatSkin->price - barrelSkin->price);
    EXPECT_EQ(GameData::GetInstance().barrelSkinName, barrel);
    EXPECT_EQ(GameData::GetInstance().hatSkinName, hat);
    Tap(Menu("Shop/Back"));
    ASSERT_TRUE(MenuShows("MainMenu"));

    // The next level's player wears them: the bought barrel's model and the hat, on the rider and
    // on its ragdoll.
    PlayBeachLevel(1);
    engine_->RunFrames(3);
    GameObject& player = *Manager().currentPlayer;
    const MainPlayerSkin& skin = *player.GetComponent<MainPlayerSkin>();
    ASSERT_TRUE(skin.CurrentBarrel.IsSet());
    EXPECT_EQ(skin.CurrentBarrel->Name(), barrelSkin->Object3d->Name());
    for (const char* model : {"AnimatedModel", "Ragdoll"}) {
        const engine::Transform& hats = *Below(player, model).GetTransform().GetChild(2);
        for (int i = 0; i < hats.ChildCount(); ++i)
            EXPECT_EQ(hats.GetChild(i)->Owner().ActiveSelf(), i == hatSkin->HatNumber) << model << " hat " << i;
    }

    // A fall: held back the whole way, the rider goes over backwards.
    StartTheLevel();
    ScreenFinger finger;
    finger.Hold(ScreenSide::Left);
    ASSERT_TRUE(RunUntil([this] { return Status() == GameStatus::GameLost; }, LEVEL_FRAMES));
    finger.Hold(ScreenSide::None);
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 5 * 60));
    Tap(Hud("GameOver/Card/Menu"));
    ArriveAtTheMainMenu();

    // The third arrival at the main menu asks for a rating, once.
    ASSERT_TRUE(RunUntil([] { return MenuShows("Review/Card"); }, 10)) << "no rating card on the third arrival";
    Tap(Menu("Review/Card/Later"));
    EXPECT_FALSE(MenuShows("Review"));

    // The statistics: one death, and the time the two levels took.
    Tap(Menu("MainMenu/Left/Statistics"));
    ASSERT_TRUE(MenuShows("Statistics"));
    EXPECT_EQ(Menu("Statistics/Card/TotalDeath/Value").GetComponent<engine::Text>()->text, "1");
    const std::string played = Menu("Statistics/Card/TotalTimePlayed/Value").GetComponent<engine::Text>()->text;
    EXPECT_TRUE(played.ends_with(" Secs") || played.ends_with(" Mins")) << played;
    EXPECT_NE(played, "0 Secs");
    Tap(Menu("Statistics/Back"));

    // The daily coins: the shop button's marker, the offer of the 12th (200), claimed once.
    EXPECT_TRUE(MenuShows("MainMenu/Left/Shop/Free"));
    const int before = GameData::GetInstance()._Coins();
    Tap(Menu("MainMenu/Left/Shop"));
    ASSERT_TRUE(MenuShows("Shop/Daily"));
    EXPECT_EQ(Menu("Shop/Daily/Amount").GetComponent<engine::Text>()->text, "200");
    Tap(Menu("Shop/Daily/Claim"));
    EXPECT_EQ(GameData::GetInstance()._Coins(), before + 200);
    EXPECT_EQ(GameData::GetInstance()._Date(), "12");
    engine_->RunFrames(30);
    EXPECT_EQ(GameObject::Find("Canvas/Shop/Daily"), nullptr) << "the offer goes once claimed";
}

}  // namespace
}  // namespace vexmoor
