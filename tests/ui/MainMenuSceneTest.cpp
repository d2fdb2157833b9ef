// The main menu scene as authored (tools/content/menu.py): the loader hands over to the main menu
// with the player on its camera, the shop's panels are filled, every button of the main menu opens
// the screen it names, the overlays close again, and a level's Skins button comes back to the shop.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BoolVariable.h"
#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/DeviceClock.h"
#include "progress/GameData.h"
#include "progress/Launching.h"
#include "progress/PrefSave.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/MenuSceneTestSupport.h"
#include "ui/GameSettings.h"
#include "ui/MenuManager.h"
#include "ui/RotateSkeletonCharacter.h"
#include "ui/SkinPanel.h"

namespace vexmoor {
namespace {

using testsupport::LevelTest;

constexpr int LOADER_FRAMES = 150;  // the loader fills its bar in about 110 frames, then hands over

class MainMenuSceneTest : public testsupport::MenuSceneTest {
protected:
    // Loads the menu scene and runs it until the loader has handed over.
    void OpenMenu() { LoadMenu(LOADER_FRAMES); }

    engine::GameObject& Find(const std::string& path) {
        const auto slash = path.find('/');
        engine::GameObject* root = nullptr;
        for (engine::GameObject* candidate : World().Roots())
            if (root == nullptr && candidate->Name() == path.substr(0, slash)) root = candidate;
        EXPECT_NE(root, nullptr) << path;
        if (root == nullptr || slash == std::string::npos) return *root;
        engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
        EXPECT_NE(found, nullptr) << path;
        return found->Owner();
    }
    bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) {
        auto* label = Find(path).GetComponent<engine::Text>();
        EXPECT_NE(label, nullptr) << path;
        return label == nullptr ? "" : label->text;
    }
    void Press(const std::string& path) { Press(Find(path)); }
    static void Press(engine::GameObject& object) {
        auto* button = object.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << object.Name();
        button->onClick.Invoke();
    }
    // The screens of the canvas that are shown, by name.
    std::set<std::string> ShownScreens() {
        std::set<std::string> shown;
        for (const engine::Transform* child : Find("Canvas").GetTransform().Children())
            if (child->Owner().ActiveSelf() && !child->Owner().Name().starts_with("Backdrop"))
                shown.insert(child->Owner().Name());
        return shown;
    }
};

TEST_F(MainMenuSceneTest, TheLoaderHandsOverToTheMainMenuWithThePlayerOnItsCamera) {
    engine::LogCapture log;
    OpenMenu();
    EXPECT_EQ(ShownScreens(), (std::set<std::string>{"MainMenu"}));
    EXPECT_TRUE(Shown("CharacterCamera"));
    EXPECT_TRUE(Shown("MenuPlayer"));
    EXPECT_TRUE(Shown("ReviewManager")) << "the loader switches the review prompt on";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(MainMenuSceneTest, EveryShopPanelListsEachSkinOfItsKindOnce) {
    OpenMenu();
    const std::vector<std::pair<std::string, SkinType>> panels = {
        {"Barrels", SkinType::Barrel}, {"Bones", SkinType::Skeleton}, {"Runs", SkinType::Run}, {"Hats", SkinType::Hat}};
    for (const auto& [name, kind] : panels) {
        SCOPED_TRACE(name);
        auto* panel = Find("Canvas/Shop/Skins/" + name).GetComponent<SkinPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->panelSkinType, kind);
        ASSERT_TRUE(panel->ListLocation);
        EXPECT_EQ(panel->ListLocation->GetTransform().ChildCount(),
                  static_cast<int>(Helpers::GetAllSkinsOfType(kind).size()));
    }
}

TEST_F(MainMenuSceneTest, EachShopTabCountsItsOwnKindAndAFingerOnTheMiddleTurnsThePlayer) {
    OpenMenu();
    Press("Canvas/MainMenu/Left/Shop");
    engine_->RunFrames(10);
    EXPECT_EQ(TextOf("Canvas/Shop/Selection/Owned/Count"), "1/8") << "the free barrel";
    Press("Canvas/Shop/Skins/HatsTab");
    engine_->RunFrames(10);
    EXPECT_EQ(TextOf("Canvas/Shop/Selection/Owned/Count"), "0/5") << "no hat but None";

    // A finger held on the drag area and moved 10 pixels left in a frame of 1/60 s: 2.5 degrees.
    auto& spinner = *Find("MenuPlayer").GetComponent<RotateSkeletonCharacter>();
    const engine::Rect area = Find("Canvas/Shop/DragArea").GetComponent<engine::RectTransform>()->GetScreenRect();
    engine::Vector2 at{area.x + area.width / 2.0f, area.y + area.height / 2.0f};
    engine::InputSystem& input = *engine::InputSystem::Current();
    input.PushTouch(0, at, engine::TouchPhase::Began);
    engine_->RunFrame();
    EXPECT_TRUE(spinner.IsSkeletonCharacterPressed);
    const engine::Quaternion before = Find("MenuPlayer").GetTransform().Rotation();
    at.x -= 10.0f;
    input.PushTouch(0, at, engine::TouchPhase::Moved);
    engine_->RunFrame();
    EXPECT_NEAR(engine::Quaternion::Angle(before, Find("MenuPlayer").GetTransform().Rotation()), 2.5f, 0.01f);
    input.PushTouch(0, at, engine::TouchPhase::Ended);
    engine_->RunFrame();
    EXPECT_FALSE(spinner.IsSkeletonCharacterPressed);
}

TEST_F(MainMenuSceneTest, ALevelsSkinsButtonBringsThePlayerBackToTheShop) {
    Asset<BoolVariable>("Variables/CustomizeCharacter").Value = true;
    OpenMenu();
    EXPECT_EQ(ShownScreens(), (std::set<std::string>{"Shop"}));
    EXPECT_TRUE(Shown("CharacterCamera"));
    EXPECT_FALSE(Asset<BoolVariable>("Variables/CustomizeCharacter").Value) << "the next return opens the menu";
}

struct ButtonCase {
    const char* button;  // below the canvas
    const char* opens;   // the screen shown next to (or instead of) the main menu
    bool overlay;        // shown over the main menu, which stays
    bool camera;         // the player's camera stays on
};

// Each main menu button opens its screen; an overlay closes again by its own button (Back, 0.15 s
// of game time later), a full screen goes back to the main menu by its home button.
TEST_F(MainMenuSceneTest, EveryMainMenuButtonOpensItsScreenAndTheWayBackCloses) {
    OpenMenu();
    ThemesManager::GetThemProgressByItem(*ThemesManager::GetAllThemes().front());  // a theme has been played
    const std::vector<ButtonCase> cases = {
        {"MainMenu/Left/Shop", "Shop", false, true},        {"MainMenu/Left/Statistics", "Statistics", false, false},
        {"MainMenu/Left/Settings", "Settings", true, true}, {"MainMenu/Left/Quit", "Quit", true, true},
        {"MainMenu/Online", "Online", true, true},          {"MainMenu/Play", "Themes", false, false},
    };
    const std::map<std::string, std::string> closers = {
        {"Shop", "Canvas/Shop/Back"},
        {"Statistics", "Canvas/Statistics/Back"},
        {"Settings", "Canvas/Settings/Card/Close"},
        {"Quit", "Canvas/Quit/Card/No"},
        {"Online", "Canvas/Online/Card/Close"},
        {"Themes", "Canvas/Themes/Back"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        Press(std::string("Canvas/") + c.button);
        engine_->RunFrame();
        const std::set<std::string> expected =
            c.overlay ? std::set<std::string>{"MainMenu", c.opens} : std::set<std::string>{c.opens};
        EXPECT_EQ(ShownScreens(), expected);
        EXPECT_EQ(Shown("CharacterCamera"), c.camera);

        Press(closers.at(c.opens));
        RunFramesOf(20, 0.02);  // past Back's 0.15 s
        EXPECT_EQ(ShownScreens(), (std::set<std::string>{"MainMenu"}));
        EXPECT_TRUE(Shown("CharacterCamera")) << "the main menu shows the player again";
    }
}

TEST_F(MainMenuSceneTest, TheGamesNameDropsInFromAboveEachTimeTheMainMenuOpens) {
    OpenMenu();
    auto* title = Find("Canvas/MainMenu/Title").GetComponent<engine::RectTransform>();
    ASSERT_NE(title, nullptr);
    const engine::Vector2 rest{0, -40};
    EXPECT_EQ(title->anchoredPosition, rest) << "in place once the loader has handed over";

    ThemesManager::GetThemProgressByItem(*ThemesManager::GetAllThemes().front());  // not a first launch
    Press("Canvas/MainMenu/Play");
    engine_->RunFrames(2);
    ASSERT_FALSE(Shown("Canvas/MainMenu"));
    Find("MenuManager").GetComponent<MenuManager>()->ShowScreen(1);
    engine_->RunFrames(1);
    EXPECT_FLOAT_EQ(title->anchoredPosition.x, 0.0f);
    EXPECT_GT(title->anchoredPosition.y, 200.0f) << "starts above the top of the screen";
    RunFramesOf(30, 0.02);  // past its 0.36 s slide
    EXPECT_EQ(title->anchoredPosition, rest);
}

TEST_F(MainMenuSceneTest, ThemeCardsAndTheFirstThemesLevelGridAreLaidOut) {
    OpenMenu();
    ThemesManager::GetThemProgressByItem(*ThemesManager::GetAllThemes().front());
    Press("Canvas/MainMenu/Play");
    engine_->RunFrames(2);
    engine::Transform& cards = Find("Canvas/Themes/Cards/Content").GetTransform();
    ASSERT_EQ(cards.ChildCount(), static_cast<int>(ThemesManager::GetAllThemes().size()));

    Press(cards.GetChild(0)->Owner());
    engine_->RunFrames(2);
    EXPECT_EQ(ShownScreens(), (std::set<std::string>{"Levels"}));
    engine::Transform& grid = Find("Canvas/Levels/Grid/Content").GetTransform();
    ASSERT_EQ(grid.ChildCount(), ThemesManager::GetThemeLevelsNumber(*ThemesManager::GetAllThemes().front()));
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < grid.ChildCount(); ++i) {
        const auto* cell = grid.GetChild(i)->Owner().GetComponent<engine::RectTransform>();
        ASSERT_NE(cell, nullptr);
        places.insert({cell->anchoredPosition.x, cell->anchoredPosition.y});
    }
    EXPECT_EQ(static_cast<int>(places.size()), grid.ChildCount()) << "every level button has a place of its own";
}

TEST_F(MainMenuSceneTest, TheNotEnoughCoinsNoticeClosesItselfAndLeavesTheShopOpen) {
    OpenMenu();
    Press("Canvas/MainMenu/Left/Shop");
    MenuManager::GetInstance()->ShowScreen(12);
    EXPECT_EQ(ShownScreens(), (std::set<std::string>{"Shop", "NotEnoughCoins"}));
    Press("Canvas/NotEnoughCoins/Card/OK");
    RunFramesOf(20, 0.02);
    EXPECT_EQ(ShownScreens(), (std::set<std::string>{"Shop"}));
}

// The controls whose effect lies outside the screens: each reaches the component that keeps it.
TEST_F(MainMenuSceneTest, TheSettingsSlidersSoundToggleDailyCoinsAndShopItemsReachTheirComponents) {
    DeviceClock::SetLocal({.year = 2027, .month = 3, .day = 12, .hour = 10});
    OpenMenu();

    Press("Canvas/MainMenu/Left/Settings");
    engine_->RunFrame();
    Find("Canvas/Settings/Card/Music/Slider").GetComponent<engine::Slider>()->SetValue(0.25f);
    Find("Canvas/Settings/Card/SoundVolume/Slider").GetComponent<engine::Slider>()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), 0.5f);
    const std::string before = TextOf("Canvas/Settings/Card/FrameRate/Button/Caption");
    Press("Canvas/Settings/Card/FrameRate/Button");
    EXPECT_NE(TextOf("Canvas/Settings/Card/FrameRate/Button/Caption"), before) << "the toggle shows its new state";
    Press("Canvas/Settings/Card/Close");
    RunFramesOf(20, 0.02);

    ASSERT_TRUE(Shown("Canvas/MainMenu/Sound/SoundOn"));
    Press("Canvas/MainMenu/Sound");
    EXPECT_FALSE(Shown("Canvas/MainMenu/Sound/SoundOn"));
    EXPECT_TRUE(Shown("Canvas/MainMenu/Sound/SoundOff"));
    EXPECT_EQ(PrefSave::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn), 0);

    Press("Canvas/MainMenu/Left/Shop");
    engine_->RunFrames(2);
    const int coins = GameData::GetInstance()._Coins();
    EXPECT_EQ(TextOf("Canvas/Shop/Daily/Amount"), "200") << "the 12th's amount";
    Press("Canvas/Shop/Daily/Claim");
    EXPECT_EQ(GameData::GetInstance()._Coins(), coins + 200);
    EXPECT_TRUE(Shown("Canvas/Shop/CoinsAnimation")) << "the coins fly to the balance";

    // The second barrel of the grid: its name on the panel, and a price on the action button.
    engine::Transform& items = Find("Canvas/Shop/Skins/Barrels/List/ListLocation").GetTransform();
    ASSERT_GE(items.ChildCount(), 2);
    Press(items.GetChild(1)->Owner());
    const std::vector<SkinItem*>& barrels = Helpers::GetAllSkinsOfType(SkinType::Barrel);
    EXPECT_EQ(TextOf("Canvas/Shop/Selection/Name"), barrels.at(1)->Name());
    auto* price = Find("Canvas/Shop/Selection/Action/Price").GetComponent<engine::Text>();
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->IsActiveAndEnabled()) << "a locked skin shows its price";
    EXPECT_EQ(TextOf("Canvas/Shop/Selection/Action/Price"), std::to_string(barrels.at(1)->price));
}

}  // namespace
}  // namespace vexmoor
