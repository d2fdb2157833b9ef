#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "progress/LevelManager.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"
#include "ui/MainPlayerSkin.h"

namespace vexmoor {
namespace {

using testsupport::MenuScreens;

// Counts the creation and activation callbacks of the object it sits on.
class CallbackCounter : public engine::Component {
public:
    void Awake() override { ++awake; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    int awake = 0;
    int enabled = 0;
    int disabled = 0;
};

class MenuManagerTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu.emplace();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        menu.reset();
        MenuTest::TearDown();
    }

    // Only the screens in `shown` active, the camera and the player as given.
    void Arrange(const std::vector<int>& shown, bool camera = false, bool player = false) {
        for (int i = 0; i < 13; ++i) menu->Set(i, false);
        for (int i : shown) menu->Set(i, true);
        menu->camera.SetActive(camera);
        menu->player.SetActive(player);
    }

    std::optional<MenuScreens> menu;
};

TEST_F(MenuManagerTest, RegistersItsScreensAndEveryHandlerAScreenCalls) {
    testsupport::ExpectSceneComponent(
        "MenuManager",
        {"LaunchingScreen", "screen1", "screen2", "screen3", "screen4", "screen5", "screen6", "screen7", "screen8",
         "screen9", "screen10", "screen11", "screen12", "CharacterCamera", "Player"},
        {"ShowScreen", "Back", "DisableAll", "ShowPlayer", "ExitApplicationButton"});
}

TEST_F(MenuManagerTest, OnCreationRecordsItselfRunsScreen2OnceAndShowsTheLoadingScreen) {
    EXPECT_EQ(MenuManager::_Instance.Get(), &menu->manager);
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{0});

    // Another manager created while none is recorded: it records the first of the scene, and its
    // overlay's components are set up before the overlay is first opened.
    MenuManager::ResetForTests();
    engine::GameObject& another = engine::GameObject::Create("AnotherMenu");
    another.SetActive(false);
    auto& second = another.AddComponent<MenuManager>();
    auto& overlay = engine::GameObject::Create("Overlay");
    overlay.SetActive(false);
    auto& overlayCounter = overlay.AddComponent<CallbackCounter>();
    second.screen2 = &overlay;
    second.LaunchingScreen = menu->screens[0];
    menu->Set(0, false);
    another.SetActive(true);
    EXPECT_EQ(overlayCounter.awake, 1);
    EXPECT_EQ(overlayCounter.enabled, 1);
    EXPECT_EQ(overlayCounter.disabled, 1);
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_TRUE(menu->Shown(0));
    EXPECT_EQ(MenuManager::_Instance.Get(), &menu->manager) << "the first manager found in the scene";
}

TEST_F(MenuManagerTest, ALiveRecordedManagerStaysAndAGoneOneIsFoundAgain) {
    engine::GameObject& other = engine::GameObject::Create("Other");
    other.SetActive(false);
    auto& second = other.AddComponent<MenuManager>();
    second.screen2 = menu->screens[2];
    second.LaunchingScreen = menu->screens[0];
    other.SetActive(true);
    EXPECT_EQ(MenuManager::GetInstance(), &menu->manager) << "a live recorded manager is kept";

    engine::GameObject::Destroy(menu->holder);
    Frames(1);
    EXPECT_EQ(MenuManager::GetInstance(), &second) << "found lazily once the recorded one is gone";
}

struct ScreenCase {
    const char* name;
    std::vector<int> before;
    bool cameraBefore;
    int screen;
    std::vector<int> after;
    bool cameraAfter;
    bool playerAfter;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuManagerScreenTest : public MenuManagerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuManagerScreenTest, ShowScreenFollowsTheTable) {
    const ScreenCase& c = GetParam();
    // A theme played already, so that screen 5 is the theme list.
    ThemeItem& theme = AddTheme("First", 3, 0);
    (void)ThemesManager::GetThemProgressByItem(theme);
    Arrange(c.before, c.cameraBefore);

    menu->manager.ShowScreen(c.screen);

    EXPECT_EQ(menu->ShownScreens(), c.after);
    EXPECT_EQ(menu->camera.ActiveSelf(), c.cameraAfter);
    EXPECT_EQ(menu->player.ActiveSelf(), c.playerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuManagerScreenTest,
    ::testing::Values(ScreenCase{"LoadingScreenOnTop", {1}, true, 0, {0, 1}, true, false},
                      ScreenCase{
                          "MainMenuClosesFullScreensKeepsOverlaysShowsPlayer", {0, 3, 7}, false, 1, {1, 7}, true, true},
                      ScreenCase{"Overlay2", {1}, true, 2, {1, 2}, true, false},
                      ScreenCase{"ShopKeepsTheCameraAndShowsThePlayer", {1}, true, 3, {3}, true, true},
                      ScreenCase{"Screen4HidesTheCamera", {1, 2}, true, 4, {4}, false, false},
                      ScreenCase{"ThemesWithProgress", {1}, true, 5, {5}, false, false},
                      ScreenCase{"Levels", {5, 9}, false, 6, {6, 9}, false, false},
                      ScreenCase{"Overlay7", {6}, false, 7, {6, 7}, false, false},
                      ScreenCase{"Overlay8", {1}, true, 8, {1, 8}, true, false},
                      ScreenCase{"Overlay9", {1}, true, 9, {1, 9}, true, false},
                      ScreenCase{"Overlay10", {1}, true, 10, {1, 10}, true, false},
                      ScreenCase{"Overlay11Replaces10", {1, 10}, true, 11, {1, 11}, true, false},
                      ScreenCase{"Overlay12", {3}, true, 12, {3, 12}, true, false},
                      ScreenCase{"Thirteen", {1, 10}, true, 13, {1, 10}, true, false},
                      ScreenCase{"Negative", {1, 10}, true, -1, {1, 10}, true, false}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(MenuManagerTest, MainMenuShowsAHiddenPlayerAndCameraAgainButTheShopDoesNotHideThem) {
    Arrange({3}, true, true);
    menu->manager.ShowScreen(4);
    EXPECT_FALSE(menu->camera.ActiveSelf());
    EXPECT_TRUE(menu->player.ActiveSelf()) << "DisableAll leaves the menu player alone";
    menu->manager.ShowScreen(1);
    EXPECT_TRUE(menu->camera.ActiveSelf());
    EXPECT_TRUE(menu->player.ActiveSelf());
}

TEST_F(MenuManagerTest, OnlyTheMainMenuDressesThePlayerAgain) {
    // A dresser without its model fails each time it dresses: the failure shows that it ran.
    menu->player.AddComponent<MainPlayerSkin>();
    Arrange({1}, true, true);
    EXPECT_NO_THROW(menu->manager.ShowScreen(3));
    EXPECT_NO_THROW(menu->manager.ShowScreen(4));
    EXPECT_THROW(menu->manager.ShowScreen(1), engine::NullReferenceError);
    EXPECT_NO_THROW(menu->manager.Back()) << "Back to the main menu does not dress the player";
}

TEST_F(MenuManagerTest, DisableAllLeavesOverlaysThePlayerAndOnRequestTheCamera) {
    Arrange({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, true);
    menu->manager.DisableAll(false);
    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(menu->camera.ActiveSelf());
    EXPECT_TRUE(menu->player.ActiveSelf());
    menu->manager.DisableAll(true);
    EXPECT_FALSE(menu->camera.ActiveSelf());
    EXPECT_TRUE(menu->player.ActiveSelf());
}

TEST_F(MenuManagerTest, ThemeButtonOnAFirstLaunchStartsTheTutorialInsteadOfTheThemeList) {
    ThemeItem& first = AddTheme("Beach", 5, 0);
    AddTheme("City", 5, 10);
    ASSERT_TRUE(GameData::GetInstance()._ThemeData.IsEmpty());
    Arrange({1}, true, true);

    menu->manager.ShowScreen(5);

    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{1, 7})) << "the loading overlay over the main menu";
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, &first);
    EXPECT_EQ(LevelManager::LevelCurrentIndexed, 0);
    EXPECT_TRUE(engine_->Scenes().HasPendingLoad()) << "the first theme's scene is loading";
}

struct BackCase {
    const char* name;
    std::vector<int> open;
    int closed;
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuManagerBackTest : public MenuManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MenuManagerBackTest, ClosesTheFirstOpenOverlayInOrderAfterAPause) {
    const BackCase& c = GetParam();
    std::vector<int> before{1};
    before.insert(before.end(), c.open.begin(), c.open.end());
    Arrange(before, true, true);

    menu->manager.Back();
    Frames(8);  // 0.133 s
    EXPECT_EQ(menu->ShownScreens(), before) << "still open while the click sounds";
    Frames(2);  // 0.167 s
    std::vector<int> after;
    for (int screen : before)
        if (screen != c.closed) after.push_back(screen);
    EXPECT_EQ(menu->ShownScreens(), after);
    EXPECT_TRUE(menu->camera.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Order, MenuManagerBackTest,
                         ::testing::Values(BackCase{"AllOpenClosesScreen2", {2, 7, 8, 9, 10, 11}, 2},
                                           BackCase{"LoadingBeforeTheRest", {7, 8, 11}, 7},
                                           BackCase{"EightBeforeNine", {8, 9}, 8},
                                           BackCase{"NineBeforeTen", {9, 10}, 9},
                                           BackCase{"TenBeforeEleven", {10, 11, 12}, 10},
                                           BackCase{"ElevenAlone", {11}, 11}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; });

TEST_F(MenuManagerTest, BackWaitsScaledTime) {
    Arrange({1, 9});
    engine::Time::SetTimeScale(0.5f);
    menu->manager.Back();
    Frames(16);  // 0.267 s of real time, 0.133 s of game time
    EXPECT_TRUE(menu->Shown(9));
    Frames(3);  // 0.317 s of real time, 0.158 s of game time
    EXPECT_FALSE(menu->Shown(9));
}

TEST_F(MenuManagerTest, TwoBacksCloseTwoOverlaysEachAfterItsOwnPause) {
    Arrange({1, 9, 10});
    menu->manager.Back();
    Frames(10);
    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{1, 10}));
    menu->manager.Back();
    Frames(10);
    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{1}));
}

TEST_F(MenuManagerTest, BackFromAFullScreenGoesToTheMainMenuAtOnceWithoutThePlayersCamera) {
    Arrange({6, 12}, false, false);
    menu->manager.Back();
    EXPECT_EQ(menu->ShownScreens(), (std::vector<int>{1, 12})) << "screen 12 is not one Back closes";
    EXPECT_FALSE(menu->camera.ActiveSelf());
    EXPECT_FALSE(menu->player.ActiveSelf());
}

TEST_F(MenuManagerTest, TheBackKeyOpensScreen9) {
    Arrange({1});
    engine::InputSystem& input = *engine::InputSystem::Current();
    input.PushKey(engine::KeyCode::Return, true);
    Frames(1);
    EXPECT_FALSE(menu->Shown(9)) << "another key";
    input.PushKey(engine::KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(menu->Shown(9));
}

TEST_F(MenuManagerTest, ButtonsReachTheHandlersByNameAndExitQuitsTheEngine) {
    Arrange({1}, true);
    EXPECT_TRUE(menu->manager.CallMethod("ShowScreen", 3));
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{3});
    EXPECT_TRUE(menu->manager.CallMethod("DisableAll", true));
    EXPECT_FALSE(menu->camera.ActiveSelf());
    EXPECT_TRUE(menu->manager.CallMethod("ShowPlayer"));
    EXPECT_TRUE(menu->camera.ActiveSelf());

    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_TRUE(menu->manager.CallMethod("ExitApplicationButton"));
    EXPECT_TRUE(engine_->QuitRequested());
}

}  // namespace
}  // namespace vexmoor
