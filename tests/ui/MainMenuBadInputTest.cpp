// The main menu started on damaged or strange data: a damaged preference file, a save that names
// skins and a theme the game does not have, and skin and theme assets whose pictures are missing.
// Each time the menu comes up on defaults, says what it met in one clear line per fault, and
// keeps everything the save held.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/Launching.h"
#include "progress/LevelData.h"
#include "progress/PurchasedSkinData.h"
#include "progress/SaveSystem.h"
#include "progress/SkinItem.h"
#include "progress/ThemeItem.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/MenuSceneTestSupport.h"
#include "ui/MainPlayerSkin.h"
#include "ui/MenuManager.h"
#include "ui/SkinPanelItem.h"

namespace vexmoor {
namespace {

constexpr int LOADER_FRAMES = 150;

class MainMenuBadInputTest : public testsupport::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        engine::Log::ForgetOnceKeys();
    }

    void OpenMenu() {
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(Helpers::MAIN_MENU_BUILD_INDEX));
        engine_->RunFrames(LOADER_FRAMES);
        ASSERT_NE(MenuManager::GetInstance(), nullptr);
        ASSERT_TRUE(MenuManager::GetInstance()->screen1->ActiveSelf()) << "the main menu is up";
    }

    static engine::GameObject& Below(const std::string& root, const std::string& path) {
        engine::GameObject* top = engine::GameObject::Find(root);
        if (top == nullptr) throw std::runtime_error("no " + root);
        engine::Transform* found = top->GetTransform().Find(path);
        if (found == nullptr) throw std::runtime_error("no " + path + " below " + root);
        return found->Owner();
    }

    // The warnings logged, those of the given subsystems only.
    static std::vector<std::string> Warnings(const engine::LogCapture& log) {
        std::vector<std::string> lines;
        for (const std::string& line : log.Texts(engine::LogLevel::Warning)) lines.push_back(line);
        return lines;
    }
};

TEST_F(MainMenuBadInputTest, ADamagedPreferenceFileAndASaveNamingWhatTheGameLacksStillReachTheMenu) {
    // A save from another version of the game: worn skins and a purchase the catalogue does not
    // have, progress in a theme it does not have, and coins.
    {
        GameData& record = GameData::GetInstance();
        record._Coins(321);
        record.barrelSkinName = "Rocket Barrel";
        record.hatSkinName = "Sombrero";
        record._PurchasedSkinList.Add(PurchasedSkinData("Rocket Barrel", SkinType::Barrel));
        ThemeProgessData atlantis;
        atlantis.themeName = "Atlantis";
        atlantis.maxLevel = 3;
        for (int level = 0; level < 3; ++level) atlantis._LevelData.Add(LevelData(level, 2, 30.0f + level));
        record._ThemeData.Add(std::move(atlantis));
        SaveSystem::SavePlayer();
    }
    GameData::ResetForTests();
    engine::LogCapture log;
    // And a preference file that is not one.
    std::filesystem::create_directories(engine::Prefs::FilePath().parent_path());
    std::ofstream(engine::Prefs::FilePath()) << "{\"SoundFx\": {\"int\": 0}, \x01\x02 not json";
    engine::Prefs::Reload();
    OpenMenu();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    const std::vector<std::string> warnings = Warnings(log);
    const auto mentions = [&](const std::string& text) {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("prefs.json"), 1) << ::testing::PrintToString(warnings);
    EXPECT_EQ(mentions("Rocket Barrel"), 1) << ::testing::PrintToString(warnings);
    EXPECT_EQ(mentions("Sombrero"), 1) << ::testing::PrintToString(warnings);
    EXPECT_EQ(mentions("Atlantis"), 1) << ::testing::PrintToString(warnings);

    // Defaults on screen: sound on, the default barrel under the menu player, no hat.
    EXPECT_TRUE(Below("Canvas", "MainMenu/Sound/SoundOn").ActiveSelf());
    const MainPlayerSkin& skin = *engine::GameObject::Find("MenuPlayer")->GetComponent<MainPlayerSkin>();
    ASSERT_TRUE(skin.CurrentBarrel.IsSet());
    EXPECT_EQ(skin.CurrentBarrel->Name(), Helpers::GetDefaultSkin(SkinType::Barrel)->Object3d->Name());
    const engine::Transform& hats = *Below("MenuPlayer", "AnimatedModel").GetTransform().GetChild(2);
    for (int i = 0; i < hats.ChildCount(); ++i) EXPECT_FALSE(hats.GetChild(i)->Owner().ActiveSelf()) << i;

    // Nothing the save held is gone: read back from the file.
    GameData::ResetForTests();
    const GameData& reread = GameData::GetInstance();
    EXPECT_EQ(reread._Coins(), 321);
    ASSERT_EQ(reread._PurchasedSkinList.Count(), 1);
    EXPECT_EQ(reread._PurchasedSkinList[0]._SkinName, "Rocket Barrel");
    const auto atlantis = std::find_if(reread._ThemeData.begin(), reread._ThemeData.end(),
                                       [](const ThemeProgessData& theme) { return theme.themeName == "Atlantis"; });
    ASSERT_NE(atlantis, reread._ThemeData.end());
    EXPECT_EQ(atlantis->maxLevel, 3);
}

TEST_F(MainMenuBadInputTest, ASkinOrAThemeWithoutItsPictureShowsItsNameOrAPlainCard) {
    // The catalogues as loaded, one skin without a picture and one theme whose picture is not there.
    SkinItem& hat = *Helpers::GetAllSkinsOfType(SkinType::Hat).at(1);
    hat.sprite.clear();
    ThemeItem& city = *ThemesManager::GetAllThemes().at(1);
    city.sprite = "ui/themes/NoSuchPicture.png";

    engine::LogCapture log;
    OpenMenu();
    MenuManager::GetInstance()->ShowScreen(3);
    engine_->RunFrames(5);
    engine::GameObject& list = Below("Canvas", "Shop/Skins/Hats/List/ListLocation");
    const SkinPanelItem* shown = nullptr;
    for (int i = 0; i < list.GetTransform().ChildCount(); ++i) {
        const auto* item = list.GetTransform().GetChild(i)->Owner().GetComponent<SkinPanelItem>();
        if (item != nullptr && item->_item.Get() == &hat) shown = item;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->SkinImage->Enabled());
    EXPECT_TRUE(shown->SkinNoImageText->Enabled());
    EXPECT_EQ(shown->SkinNoImageText->text, hat.skinName());

    // The theme's card comes without the picture, said once.
    MenuManager::GetInstance()->ShowScreen(5);
    engine_->RunFrames(5);
    EXPECT_TRUE(city.sprite.empty());
    const std::vector<std::string> warnings = Warnings(log);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("NoSuchPicture") != std::string::npos; }),
              1)
        << ::testing::PrintToString(warnings);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace vexmoor
