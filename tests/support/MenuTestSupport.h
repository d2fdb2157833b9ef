// Small main menu worlds built in code for the menu suites: the progress fixture's engine and data
// folder, interface objects, a screen manager with its thirteen screens, and themes in memory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "support/ProgressTestSupport.h"
#include "ui/LevelUIObjects.h"
#include "ui/MenuManager.h"
#include "ui/ThemeUI.h"

namespace vexmoor::testsupport {

class MenuTest : public ProgressTest {
public:
    // An interface object under `parent` (the scene root when none).
    static engine::GameObject& MakeObject(const std::string& name, engine::GameObject* parent = nullptr,
                                          bool active = true) {
        engine::GameObject& object = engine::GameObject::Create(name);
        if (parent != nullptr) object.GetTransform().SetParent(&parent->GetTransform(), false);
        object.AddComponent<engine::RectTransform>();
        object.SetActive(active);
        return object;
    }
    static engine::Text& MakeText(const std::string& name, engine::GameObject* parent = nullptr) {
        return MakeObject(name, parent).AddComponent<engine::Text>();
    }
    static engine::Image& MakeImage(const std::string& name, engine::GameObject* parent = nullptr) {
        return MakeObject(name, parent).AddComponent<engine::Image>();
    }

protected:
    void SetUp() override {
        ProgressTest::SetUp();
        engine::Prefs::Reload();  // the store of this test's own folder
        MenuManager::ResetForTests();
    }
    void TearDown() override {
        MenuManager::ResetForTests();
        ProgressTest::TearDown();
    }

    // Themes in memory, installed as the loaded catalogue in index order.
    ThemeItem& AddTheme(const std::string& name, int levels, int starsNeeded) {
        themes_.push_back(MakeTheme(name, static_cast<int>(themes_.size()), levels, starsNeeded));
        ThemesManager::ThemeItemList.push_back(themes_.back().get());
        return *themes_.back();
    }
    // Results for levels 0, 1, ... of the theme with the stars given, as play leaves them (each
    // finish of the frontier level unlocks the next).
    static ThemeProgessData& Finish(const ThemeItem& theme, const std::vector<std::pair<int, float>>& results) {
        for (std::size_t level = 0; level < results.size(); ++level)
            GameData::GetInstance().SetEndOfLevelData(
                LevelData(static_cast<int>(level), results[level].first, results[level].second), theme);
        return ThemesManager::GetThemProgressByItem(theme);
    }

    void Frames(int count) { engine_->RunFrames(count); }

    // Restarts the engine on assets of the test's own whose build list holds `scenes`, each an
    // empty scene, so that a level start can load one. Call before making objects and themes.
    void UseScenes(const std::vector<std::string>& scenes) {
        std::string list = "[";
        for (const std::string& scene : scenes) {
            list += (list.size() > 1 ? ", \"" : "\"") + scene + "\"";
            WriteBytes(OwnAssets() / "scenes" / (scene + ".json"), R"({"objects": []})");
        }
        WriteBytes(OwnAssets() / "scenes" / "BuildList.json", list + "]");
        StartEngine(OwnAssets());
        engine::Prefs::Reload();
    }

    std::vector<std::unique_ptr<ThemeItem>> themes_;
};

// A screen manager with thirteen inactive screens, the character camera and the menu player (both
// inactive), as the menu scene wires it. Created active, so the manager's on-creation steps run.
struct MenuScreens {
    MenuScreens() {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            screens[i] = &engine::GameObject::Create(i == 0 ? "LaunchingScreen" : "screen" + std::to_string(i));
            screens[i]->SetActive(false);
        }
        camera.SetActive(false);
        player.SetActive(false);
        manager.LaunchingScreen = screens[0];
        manager.screen1 = screens[1];
        manager.screen2 = screens[2];
        manager.screen3 = screens[3];
        manager.screen4 = screens[4];
        manager.screen5 = screens[5];
        manager.screen6 = screens[6];
        manager.screen7 = screens[7];
        manager.screen8 = screens[8];
        manager.screen9 = screens[9];
        manager.screen10 = screens[10];
        manager.screen11 = screens[11];
        manager.screen12 = screens[12];
        manager.CharacterCamera = &camera;
        manager.Player = &player;
        holder.SetActive(true);
    }

    [[nodiscard]] bool Shown(int screen) const { return screens[static_cast<std::size_t>(screen)]->ActiveSelf(); }
    // The numbers of the screens shown, in order.
    [[nodiscard]] std::vector<int> ShownScreens() const {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(screens.size()); ++i)
            if (Shown(i)) shown.push_back(i);
        return shown;
    }
    void Set(int screen, bool shown) const { screens[static_cast<std::size_t>(screen)]->SetActive(shown); }

    std::array<engine::GameObject*, 13> screens{};
    engine::GameObject& camera = engine::GameObject::Create("CharacterCamera");
    engine::GameObject& player = engine::GameObject::Create("MenuPlayer");
    // Inactive while being wired, so that Awake sees the fields set.
    engine::GameObject& holder = []() -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create("MenuManager");
        object.SetActive(false);
        return object;
    }();
    MenuManager& manager = holder.AddComponent<MenuManager>();
};

// A theme card as Templates/MenuThemeCard builds it: the lock overlay shown and the star count
// hidden, under an inactive holder so that it is only copied (or filled in place).
struct ThemeCardPrototype {
    ThemeCardPrototype() {
        holder.SetActive(false);
        card.GetTransform().SetParent(&holder.GetTransform(), false);
        card.AddComponent<engine::RectTransform>();
        button = &card.AddComponent<engine::Button>();
        ui = &card.AddComponent<ThemeUI>();
        ui->Locked = &MenuTest::MakeObject("Locked", &card);
        ui->LockText = &MenuTest::MakeText("LockText", ui->Locked.Get());
        ui->ThemeNameText = &MenuTest::MakeText("Name", &card);
        ui->ImageBackground = &MenuTest::MakeImage("Background", &card);
        ui->StarsCollected = &MenuTest::MakeObject("Stars", &card, false);
        MenuTest::MakeText("Count", ui->StarsCollected.Get());
    }

    [[nodiscard]] std::string Stars() const {
        return ui->StarsCollected->GetComponentInChildren<engine::Text>(true)->text;
    }

    engine::GameObject& holder = engine::GameObject::Create("Templates");
    engine::GameObject& card = engine::GameObject::Create("ThemeCard");
    engine::Button* button = nullptr;
    ThemeUI* ui = nullptr;
};

// A level button as Templates/MenuLevelIcon builds it, its Button calling OnLevelClicked, under an
// inactive holder.
struct LevelIconPrototype {
    LevelIconPrototype() {
        holder.SetActive(false);
        icon.GetTransform().SetParent(&holder.GetTransform(), false);
        icon.AddComponent<engine::RectTransform>();
        ui = &icon.AddComponent<LevelUIObjects>();
        button = &icon.AddComponent<engine::Button>();
        button->onClick.Add(*ui, "OnLevelClicked");
        ui->_ButtonImage = &MenuTest::MakeImage("ButtonImage", &icon);
        ui->_ButtonText = &MenuTest::MakeText("ButtonText", &icon);
        ui->Time = &MenuTest::MakeText("Time", &icon);
        ui->_LevelNumber = &MenuTest::MakeText("Number", &icon);
        ui->_Stars = &MenuTest::MakeImage("Stars", &icon);
        ui->CoinImage = &MenuTest::MakeObject("Coin", &icon);
    }

    engine::GameObject& holder = engine::GameObject::Create("Templates");
    engine::GameObject& icon = engine::GameObject::Create("LevelIcon");
    LevelUIObjects* ui = nullptr;
    engine::Button* button = nullptr;
};

}  // namespace vexmoor::testsupport
