#include "progress/Launching.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "core/FloatVariable.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "progress/PurchasedSkinData.h"
#include "progress/SkinItem.h"
#include "progress/StatsManager.h"
#include "progress/ThemesManager.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPanelItem.h"

namespace vexmoor {
namespace {

using testsupport::MenuTest;

// What one fill step left behind.
struct Step {
    float fill;
    GameLoading phase;
    bool themesLoaded;
    int shopItems;
};

// The menu scene's loading screen on assets of the test's own: two themes, three barrels (free,
// 300, 500) and two hats (free, 100), a barrel panel and a hat panel, the screen manager with a
// statistics screen as its main menu, and the review prompt.
class LaunchingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteAsset("Themes/Beach", R"({"type": "ThemeItem", "fields": {"NumberOfLevels": 3, "index": 0}})");
        WriteAsset("Themes/City", R"({"type": "ThemeItem", "fields": {"NumberOfLevels": 3, "index": 1}})");
        WriteSkin("Skins/Barrels/_BarrelAssets/Wood Barrel", 0, 0);
        WriteSkin("Skins/Barrels/_BarrelAssets/Iron Barrel", 0, 300);
        WriteSkin("Skins/Barrels/_BarrelAssets/Gold Barrel", 0, 500);
        WriteSkin("Skins/Hat/_HatAssets/None", 3, 0);
        WriteSkin("Skins/Hat/_HatAssets/Cap", 3, 100);
        UseScenes({"MainMenu"});
        savedFrameRate_ = engine::Time::TargetFrameRate();

        menu.emplace();
        menu->Set(0, true);
        auto& stats = menu->screens[1]->AddComponent<StatsManager>();
        stats.TotalDeath = &MakeText("Deaths", menu->screens[1]);
        stats.TotalTimePlayed = &MakeText("Time", menu->screens[1]);
        stats.Balance = &MakeText("Balance", menu->screens[1]);

        templates = &MakeObject("Templates", nullptr, false);
        engine::GameObject& item = MakeObject("SkinItem", templates);
        auto& filler = item.AddComponent<SkinPanelItem>();
        filler.SkinImage = &MakeImage("Image", &item);
        filler.SkinPrice = &MakeText("Price", &item);
        filler.Locked = &MakeObject("Locked", &item);
        filler.SkinNoImageText = &MakeText("Name", &item);

        review = &MakeObject("ReviewManager", nullptr, false);
        loaderObject = &MakeObject("LaunchingScreen", menu->screens[0], false);
        loader = &loaderObject->AddComponent<Launching>();
        loader->loadingFill = &MakeImage("Fill", loaderObject);
        loader->loadingFill->fillAmount = 0.5f;
        loader->_menuManager = &menu->manager;
        loader->_SkinPanelItem = &item;
        loader->_Panels = {&MakePanel("BarrelPanel", SkinType::Barrel), &MakePanel("HatPanel", SkinType::Hat)};
        loader->CustomizeCharacterBtn.UseConstant = false;
        loader->CustomizeCharacterBtn.Variable = &customize;
        openSkins.Value = 7.0f;
        loader->_NumberOfOpenSkins = &openSkins;
        loader->ReviewManager = review;
    }
    void TearDown() override {
        menu.reset();
        Launching::ResetForTests();
        engine::Time::SetTargetFrameRate(savedFrameRate_);
        engine::QualitySettings::ResetToDefault();
        MenuTest::TearDown();
    }

    void WriteSkin(const std::string& path, int kind, int price) const {
        WriteAsset(path, R"({"type": "SkinItem", "fields": {"skinType": )" + std::to_string(kind) + R"(, "price": )" +
                             std::to_string(price) + "}}");
    }
    SkinPanel& MakePanel(const std::string& name, SkinType kind) {
        engine::GameObject& object = MakeObject(name, templates);
        auto& panel = object.AddComponent<SkinPanel>();
        panel.panelSkinType = kind;
        panel.ListLocation = &MakeObject("List", &object);
        return panel;
    }
    [[nodiscard]] int ShopItems() const {
        int count = 0;
        for (const engine::Ref<SkinPanel>& panel : loader->_Panels)
            count += panel->ListLocation->GetTransform().ChildCount();
        return count;
    }
    [[nodiscard]] std::vector<std::string> Items(int panel) const {
        std::vector<std::string> names;
        for (engine::Transform* child :
             loader->_Panels[static_cast<std::size_t>(panel)]->ListLocation->GetTransform().Children())
            names.push_back(child->Owner().GetComponent<SkinPanelItem>()->_item->skinName());
        return names;
    }

    // Runs the loader until it switches itself off (at most `frames` frames), one Step per frame
    // whose fill went up, in order.
    std::vector<Step> Load(int frames = 200) {
        loaderObject->SetActive(true);
        std::vector<Step> steps;
        float previous = loader->loadingFill->fillAmount;
        for (int frame = 0; frame < frames && loaderObject->ActiveSelf(); ++frame) {
            Frames(1);
            const float fill = loader->loadingFill->fillAmount;
            if (fill > previous) {
                steps.push_back({fill, loader->_Gameloading, !ThemesManager::ThemeItemList.empty(), ShopItems()});
                if (steps.size() == 101) menuShownAtStep101 = menu->Shown(1) || menu->Shown(3);
            }
            if (fill > previous || fill == 0.0f) previous = fill;
        }
        return steps;
    }

    std::optional<testsupport::MenuScreens> menu;
    engine::GameObject* templates = nullptr;
    engine::GameObject* review = nullptr;
    engine::GameObject* loaderObject = nullptr;
    Launching* loader = nullptr;
    BoolVariable customize;
    FloatVariable openSkins;
    bool menuShownAtStep101 = true;
    int savedFrameRate_ = -1;
};

TEST_F(LaunchingTest, Registered) {
    testsupport::ExpectSceneComponent(
        "Launching",
        {"loadingFill", "_menuManager", "_SkinPanelItem", "_Panels", "_Gameloading", "CustomizeCharacterBtn",
         "_NumberOfOpenSkins", "ReviewManager"},
        {"StartGame", "CreatePoolForSkinItems", "CheckIfSkinCanBePurchased", "RecountOpenSkins"});
}

TEST_F(LaunchingTest, TheBarFillsInAHundredAndOneStepsLoadingAtTheFixedPoints) {
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::LOW);
    const std::vector<Step> steps = Load();
    ASSERT_EQ(steps.size(), 101u);

    const Step& first = steps[0];
    EXPECT_FLOAT_EQ(first.fill, 0.01f);
    EXPECT_TRUE(first.themesLoaded) << "a new loader starts in First: the themes load on the first step";
    EXPECT_EQ(first.phase, GameLoading::FirstFinished);

    EXPECT_EQ(steps[59].phase, GameLoading::FirstFinished) << "step 60";
    EXPECT_LE(steps[59].fill, 0.6f);
    EXPECT_GT(steps[60].fill, 0.6f) << "step 61";
    EXPECT_EQ(steps[60].phase, GameLoading::SecondFinished);

    EXPECT_EQ(steps[79].phase, GameLoading::SecondFinished) << "step 80";
    EXPECT_EQ(steps[79].shopItems, 0);
    EXPECT_GT(steps[80].fill, 0.8f) << "step 81";
    EXPECT_EQ(steps[80].phase, GameLoading::ThirdFinished);
    EXPECT_EQ(steps[80].shopItems, 5);

    EXPECT_LT(steps[99].fill, 1.0f) << "step 100 is still just short";
    EXPECT_FLOAT_EQ(steps[100].fill, 1.0f);
    EXPECT_FALSE(menuShownAtStep101) << "the loader finishes on the frame after the bar is full";

    EXPECT_EQ(Items(0), (std::vector<std::string>{"Wood Barrel", "Iron Barrel", "Gold Barrel"})) << "cheapest first";
    EXPECT_EQ(Items(1), (std::vector<std::string>{"None", "Cap"}));
    EXPECT_EQ(ShopItems(), 5) << "built once";
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::NORMAL) << "none stored yet";
}

TEST_F(LaunchingTest, ALoaderSetToStartLoadsTheThemesOnlyPastThirtyPercent) {
    loader->_Gameloading = GameLoading::Start;
    const std::vector<Step> steps = Load();
    ASSERT_EQ(steps.size(), 101u);
    EXPECT_FALSE(steps[29].themesLoaded) << "step 30";
    EXPECT_EQ(steps[29].phase, GameLoading::Start);
    EXPECT_GT(steps[30].fill, 0.3f);
    EXPECT_TRUE(steps[30].themesLoaded) << "step 31";
    EXPECT_EQ(steps[30].phase, GameLoading::FirstFinished);
    EXPECT_EQ(steps[60].phase, GameLoading::SecondFinished);
    EXPECT_EQ(steps[80].phase, GameLoading::ThirdFinished);
}

TEST_F(LaunchingTest, WhenFullItRepairsTheRecordOpensTheMenuWakesTheReviewAndSwitchesOff) {
    auto old = std::make_unique<GameData>();
    old->_StatsData.reset();  // stored before statistics existed
    old->coins = 500;
    GameData::ResetForTests(std::move(old));

    Load();

    EXPECT_FALSE(loaderObject->ActiveSelf());
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{1}) << "the main menu closes the loading screen";
    EXPECT_TRUE(menu->player.ActiveSelf());
    EXPECT_TRUE(review->ActiveSelf());
    ASSERT_TRUE(GameData::GetInstance()._StatsData.has_value());
    EXPECT_TRUE(Stored()->_StatsData.has_value()) << "saved";
    EXPECT_EQ(menu->screens[1]->GetComponent<StatsManager>()->TotalDeath->text, "0")
        << "the statistics existed when the main menu opened";
    EXPECT_FLOAT_EQ(openSkins.Value, 2.0f) << "counted afresh: the 300 coin barrel and the 100 coin cap";
}

TEST_F(LaunchingTest, BackToCustomiseTheCharacterOpensTheShopOnceAndClearsTheFlag) {
    customize.Value = true;
    menu->camera.SetActive(true);
    loaderObject->SetActive(true);
    loader->StartGame();
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{3});
    EXPECT_FALSE(customize.Value);
    EXPECT_TRUE(review->ActiveSelf());
    EXPECT_FALSE(loaderObject->ActiveSelf());

    loaderObject->SetActive(true);
    loader->StartGame();
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{1});
}

TEST_F(LaunchingTest, ASkinCountsWhenItCostsSomethingStrictlyBelowTheBalanceAndIsNotOwned) {
    struct Case {
        const char* name;
        int coins;
        std::vector<std::string> owned;
        float counted;
    };
    const std::vector<Case> cases{
        {"Five hundred: the 300 barrel and the cap", 500, {}, 2.0f},
        {"Exactly the price is not enough", 300, {}, 1.0f},
        {"Owned skins do not count", 500, {"Iron Barrel"}, 1.0f},
        {"Free skins never count", 0, {}, 0.0f},
        {"Rich", 10000, {}, 3.0f},
    };
    (void)ThemesManager::GetAllThemes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<GameData>();
        record->coins = c.coins;
        for (const std::string& name : c.owned) {
            record->_PurchasedSkinList.Add(PurchasedSkinData(name, SkinType::Barrel));
        }
        GameData::ResetForTests(std::move(record));
        loader->RecountOpenSkins();
        EXPECT_FLOAT_EQ(openSkins.Value, c.counted);
        loader->CheckIfSkinCanBePurchased();
        EXPECT_FLOAT_EQ(openSkins.Value, 2.0f * c.counted) << "CheckIfSkinCanBePurchased adds to the count";
    }
}

TEST_F(LaunchingTest, TheMenuRunsAtTheStoredQuality) {
    GameData::GetInstance()._QualityLevel(engine::QualitySettings::LOW);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::NORMAL);
    Load();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::LOW) << "the player's choice stays";
}

TEST_F(LaunchingTest, TheShopFindsTheFinishedLoaderToRecountAfterAPurchase) {
    Load();
    ASSERT_FALSE(loaderObject->ActiveSelf());
    EXPECT_EQ(Launching::GetInstance(), loader);
    GameData::GetInstance()._Coins(1000);
    Launching::GetInstance()->RecountOpenSkins();
    EXPECT_FLOAT_EQ(openSkins.Value, 3.0f);
}

}  // namespace
}  // namespace vexmoor
