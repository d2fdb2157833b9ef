#include "ui/SkinPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "engine/math/Color32.h"
#include "progress/Launching.h"
#include "src/debug/LogCapture.h"
#include "support/Near.h"
#include "support/SkinShopTestSupport.h"
#include "ui/ActionButtonBehavior.h"
#include "ui/UnlockedSkinNumber.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using Status = SkinPanel::SkinStatus;

constexpr engine::Color32 ORANGE{255, 146, 0, 255};
constexpr engine::Color32 GREEN{0, 227, 0, 255};
constexpr engine::Color32 BLUE{0, 185, 255, 255};
constexpr int SELECTION_FRAMES = 7;  // past the 0.1 s refresh of the highlights, at 60 frames a second

// A menu scene with its screen manager, the menu player and one panel, the worn skins the defaults.
class SkinPanelTest : public testsupport::SkinShopTest {
protected:
    void SetUp() override {
        SkinShopTest::SetUp();
        LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
        shop = MakeMenu();
        player = MakePlayer();
        actionButton = &engine::GameObject::Create("ActionButtonBehaviour");
    }

    Panel Open(SkinType kind) {
        Panel panel = MakePanel(kind, player);
        Frames(static_cast<int>(Helpers::GetAllSkinsOfType(kind).size()));  // the start-up sequence
        return panel;
    }
    void Press(const Panel& panel, const std::string& skin) { panel.Item(skin).ButtonClicked(); }
    void PressAction() {
        ActionButtonBehavior& behavior = actionButton->AddComponent<ActionButtonBehavior>();
        behavior.ActionButtonClicked();
        engine::GameObject::Destroy(behavior);
    }
    static void SetCoins(int coins) { GameData::GetInstance()._Coins(coins); }

    // What the panel shows for its selected skin.
    struct Shown {
        Status status;
        bool priceShown;
        std::string price;
        bool actionShown;
        std::string action;
        engine::Color32 colour;
    };
    static void ExpectShown(const Panel& panel, const Shown& expected) {
        EXPECT_EQ(panel.panel->_SkinStatus, expected.status);
        EXPECT_EQ(panel.price->Enabled(), expected.priceShown);
        if (expected.priceShown) {
            EXPECT_EQ(panel.price->text, expected.price);
        }
        EXPECT_EQ(panel.action->Enabled(), expected.actionShown);
        if (expected.actionShown) {
            EXPECT_EQ(panel.action->text, expected.action);
        }
        const engine::Color32 colour = panel.ButtonColor();
        EXPECT_TRUE(colour == expected.colour) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
    static Shown Equipped() { return {Status::Choosen, false, "", true, "EQUIPPED", BLUE}; }
    static Shown Select() { return {Status::Unlocked, false, "", true, "SELECT", GREEN}; }
    static Shown Price(int price) { return {Status::Locked, true, std::to_string(price), false, "", ORANGE}; }

    Shop shop;
    Player player;
    engine::GameObject* actionButton = nullptr;
};

TEST(SkinPanelNamesTest, TextsAndStatusNumbersAreTheGames) {
    EXPECT_EQ(SkinPanel::EQUIPPED_STRING, "EQUIPPED");
    EXPECT_EQ(SkinPanel::USE_STRING, "SELECT");
    EXPECT_EQ(static_cast<int>(SkinPanel::SkinStatus::Locked), 0);
    EXPECT_EQ(static_cast<int>(SkinPanel::SkinStatus::Unlocked), 1);
    EXPECT_EQ(static_cast<int>(SkinPanel::SkinStatus::Choosen), 2);
}

// On creation the panel lists its kind by price and finds the worn skin, one skin per frame.
TEST_F(SkinPanelTest, StartUpFindsTheWornSkinOneSkinPerFrame) {
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Gold Barrel", SkinType::Barrel));
    GameData::GetInstance()._BarrelSkinName("Gold Barrel");  // third of the list
    const Panel panel = MakePanel(SkinType::Barrel, player);

    ASSERT_EQ(panel.panel->skinItemList.size(), 8u);
    EXPECT_EQ(panel.panel->skinItemList[0]->skinName(), "Wood Barrel");
    EXPECT_EQ(panel.panel->skinItemList[2]->skinName(), "Gold Barrel");
    Frames(1);
    EXPECT_FALSE(panel.panel->ChoosenItem) << "two skins looked at";
    Frames(1);
    ASSERT_TRUE(panel.panel->ChoosenItem) << "the third, at the end of the second frame";
    EXPECT_EQ(panel.panel->ChoosenItem->skinName(), "Gold Barrel");
    EXPECT_EQ(panel.panel->SelectedItem->skinName(), "Gold Barrel");
    EXPECT_EQ(panel.name->text, "Gold Barrel");
    ExpectShown(panel, Equipped());
}

// A free skin is owned: it shows SELECT, never a price, and choosing it costs nothing.
TEST_F(SkinPanelTest, FreeSkinShowsSelectAndNeedsNoCoins) {
    SetCoins(0);
    const Panel panel = Open(SkinType::Skeleton);

    Press(panel, "Bare Bones");
    ExpectShown(panel, Select());
    EXPECT_EQ(panel.name->text, "Bare Bones");
    EXPECT_FLOAT_EQ(player.BoneMaterial().GetFloat("_Glossiness"), 0.1f) << "previewed";
    EXPECT_EQ(GameData::GetInstance().skeletonSkinName, "Default Skin") << "not worn yet";
    EXPECT_FALSE(panel.Item("Bare Bones").Locked->ActiveSelf());

    PressAction();
    ExpectShown(panel, Equipped());
    EXPECT_EQ(GameData::GetInstance()._Coins(), 0);
    EXPECT_EQ(GameData::GetInstance()._PurchasedSkinList.Count(), 0) << "nothing bought";
    EXPECT_EQ(Stored()->skeletonSkinName, "Bare Bones");
    EXPECT_FALSE(shop.screen12->ActiveSelf());
}

// Exactly the price buys the skin, wears it and shows it worn; its lock goes, the others' stay.
TEST_F(SkinPanelTest, BuyingWithExactlyThePriceLeavesNoCoinsAndEquips) {
    SetCoins(250);
    const Panel panel = Open(SkinType::Barrel);

    Press(panel, "Gold Barrel");
    ExpectShown(panel, Price(250));
    ASSERT_EQ(player.Barrels().size(), 1u);
    EXPECT_EQ(player.Barrels()[0]->Name(), "Gold Barrel Model") << "previewed";
    EXPECT_TRUE(panel.Item("Gold Barrel").Locked->ActiveSelf());

    PressAction();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 0);
    EXPECT_TRUE(GameData::GetInstance().isSkinPurchased(Skin("Gold Barrel", SkinType::Barrel)));
    ExpectShown(panel, Equipped());
    EXPECT_EQ(panel.panel->ChoosenItem->skinName(), "Gold Barrel");
    EXPECT_FALSE(panel.Item("Gold Barrel").Locked->ActiveSelf());
    EXPECT_TRUE(panel.Item("Iron Barrel").Locked->ActiveSelf());
    const std::unique_ptr<GameData> stored = Stored();
    EXPECT_EQ(stored->coins, 0);
    EXPECT_EQ(stored->barrelSkinName, "Gold Barrel");
    ASSERT_EQ(stored->_PurchasedSkinList.Count(), 1);
    EXPECT_EQ(stored->_PurchasedSkinList[0]._SkinName, "Gold Barrel");
    EXPECT_FALSE(shop.screen12->ActiveSelf());
}

// One coin short: the notice opens, no coins go and the skin stays locked and unworn.
TEST_F(SkinPanelTest, TooFewCoinsOpenScreenTwelveAndTakeNothing) {
    SetCoins(249);
    const Panel panel = Open(SkinType::Barrel);
    Press(panel, "Gold Barrel");

    PressAction();
    EXPECT_TRUE(shop.screen12->ActiveSelf());
    EXPECT_EQ(GameData::GetInstance()._Coins(), 249);
    EXPECT_FALSE(GameData::GetInstance().isSkinPurchased(Skin("Gold Barrel", SkinType::Barrel)));
    ExpectShown(panel, Price(250));
    EXPECT_EQ(panel.panel->ChoosenItem->skinName(), "Wood Barrel");
    EXPECT_TRUE(panel.Item("Gold Barrel").Locked->ActiveSelf());
    EXPECT_EQ(Stored()->barrelSkinName, "Wood Barrel");
    EXPECT_EQ(Stored()->coins, 249);
}

// Pressing the action button of the worn skin stores the choice again and shows the same.
TEST_F(SkinPanelTest, PressingEquippedAgainSavesAgainAndChangesNothingVisible) {
    const Panel panel = Open(SkinType::Run);
    ExpectShown(panel, Equipped());
    fs::remove(SaveFile());

    PressAction();
    ASSERT_TRUE(fs::exists(SaveFile())) << "saved again";
    EXPECT_EQ(Stored()->runSkinName, "Default Run");
    ExpectShown(panel, Equipped());
    EXPECT_EQ(panel.name->text, "Default Run");
}

// An owned skin becomes worn by the action button, without paying again.
TEST_F(SkinPanelTest, OwnedSkinIsSelectedThenEquipped) {
    SetCoins(1000);
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Top Hat", SkinType::Hat));
    const Panel panel = Open(SkinType::Hat);

    Press(panel, "Top Hat");
    ExpectShown(panel, Select());
    EXPECT_TRUE(player.HatShown(*player.animated, 0)) << "previewed";
    EXPECT_EQ(GameData::GetInstance().hatSkinName, "None");

    PressAction();
    ExpectShown(panel, Equipped());
    EXPECT_EQ(GameData::GetInstance()._Coins(), 1000);
    EXPECT_EQ(Stored()->hatSkinName, "Top Hat");

    Press(panel, "None");
    ExpectShown(panel, Select());  // the skin worn before is merely owned now
}

// The pressed item lights up at once; the panel puts the other highlights right 0.1 s later,
// leaving the items of hidden objects alone.
TEST_F(SkinPanelTest, HighlightsFollowTheSelectionATenthOfASecondLater) {
    const Panel panel = Open(SkinType::Barrel);
    Frames(SELECTION_FRAMES);
    ASSERT_TRUE(panel.Item("Wood Barrel").SelectedImage->ActiveSelf()) << "the worn skin's item";
    panel.Item("Moon Barrel").SelectedImage->SetActive(true);
    panel.Item("Moon Barrel").Owner().SetActive(false);

    Press(panel, "Iron Barrel");
    EXPECT_TRUE(panel.Item("Iron Barrel").SelectedImage->ActiveSelf());
    EXPECT_TRUE(panel.Item("Wood Barrel").SelectedImage->ActiveSelf()) << "until the refresh";
    Frames(SELECTION_FRAMES);
    EXPECT_TRUE(panel.Item("Iron Barrel").SelectedImage->ActiveSelf());
    EXPECT_FALSE(panel.Item("Wood Barrel").SelectedImage->ActiveSelf());
    EXPECT_TRUE(panel.Item("Moon Barrel").SelectedImage->ActiveSelf()) << "an inactive item is left alone";
}

// A panel opened again previews its selected skin again (the main screen put the worn ones back).
TEST_F(SkinPanelTest, ReopenedPanelPreviewsItsSelectionAgain) {
    SetCoins(0);
    const Panel panel = Open(SkinType::Barrel);
    Press(panel, "Moon Barrel");
    panel.object->SetActive(false);
    player.skin->WearSavedSkins();
    Frames(1);
    ASSERT_EQ(player.Barrels()[0]->Name(), "Wood Barrel Model");

    panel.object->SetActive(true);
    ASSERT_EQ(player.Barrels().size(), 1u);
    EXPECT_EQ(player.Barrels()[0]->Name(), "Moon Barrel Model");
    ExpectShown(panel, Price(700));
}

// Leaving the Run panel stops the menu player's animation in the T-pose and forgets the
// selection; coming back plays the worn run skin again and marks it on the panel.
TEST_F(SkinPanelTest, LeavingTheRunPanelStopsTheAnimationAndReturningRestartsIt) {
    SetCoins(1000);
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Silly Run", SkinType::Run));
    GameData::GetInstance()._RunSkinName("Silly Run");
    player.skin->WearSavedSkins();
    const Panel panel = Open(SkinType::Run);
    EXPECT_TRUE(player.animator->Enabled());
    Press(panel, "Hop Run");  // a preview, not worn
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/Skin Hop"));

    panel.object->SetActive(false);
    EXPECT_FALSE(player.animator->Enabled());
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/TPose"));
    EXPECT_FALSE(panel.panel->SelectedItem);
    const engine::Vector3 stopped = player.hips->GetTransform().LocalPosition();
    Frames(SELECTION_FRAMES);  // the highlight refresh still due finds nothing selected
    EXPECT_TRUE(testsupport::Near(player.hips->GetTransform().LocalPosition(), stopped));
    for (const SkinPanelItem* item : panel.items) EXPECT_FALSE(item->SelectedImage->ActiveSelf());

    panel.object->SetActive(true);
    EXPECT_TRUE(player.animator->Enabled());
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/Skin Silly"));
    EXPECT_EQ(panel.panel->SelectedItem->skinName(), "Silly Run");
    ExpectShown(panel, Equipped());
    Frames(15);
    const engine::Vector3 running = player.hips->GetTransform().LocalPosition();
    EXPECT_GT(running.y, stopped.y + 0.1f) << "the silly run moves the bone up";
}

// A press before the start-up sequence has reached the worn skin finds no worn skin yet.
TEST_F(SkinPanelTest, PressBeforeTheWornSkinIsFoundCountsItAsOwnedOnly) {
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Moon Barrel", SkinType::Barrel));
    GameData::GetInstance()._BarrelSkinName("Moon Barrel");  // last of eight
    const Panel panel = MakePanel(SkinType::Barrel, player);

    Press(panel, "Moon Barrel");
    ExpectShown(panel, Select());
    Frames(8);
    EXPECT_EQ(panel.panel->ChoosenItem->skinName(), "Moon Barrel");
    ExpectShown(panel, Equipped());
}

// Buying restarts the owned counter, which then counts the new skin.
TEST_F(SkinPanelTest, BuyingRecountsTheOwnedSkins) {
    engine::GameObject& counterObject = engine::GameObject::Create("Counter");
    auto& counterText = counterObject.AddComponent<engine::Text>();
    counterObject.AddComponent<UnlockedSkinNumber>();
    SetCoins(100);
    const Panel panel = Open(SkinType::Barrel);
    Frames(SELECTION_FRAMES);
    ASSERT_EQ(counterText.text, "1/8");

    Press(panel, "Iron Barrel");
    PressAction();
    Frames(SELECTION_FRAMES);
    EXPECT_EQ(counterText.text, "2/8");
}

// Leaving the menu scene with the Run panel open takes the menu player down with it: the panel's
// deactivation leaves the going player alone and nothing is reported.
TEST_F(SkinPanelTest, LeavingTheSceneWithTheRunPanelOpenIsQuiet) {
    const Panel panel = Open(SkinType::Run);
    Press(panel, "Hop Run");
    engine::LogCapture log;
    LoadScene(Helpers::MAIN_MENU_BUILD_INDEX + 1);
    Frames(SELECTION_FRAMES);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();
}

// The menu's affordable-skins badge is counted again from the balance left after a purchase.
TEST_F(SkinPanelTest, BuyingRecountsTheSkinsTheBalanceAffords) {
    engine::GameObject& loaderObject = engine::GameObject::Create("Loader");
    loaderObject.SetActive(false);
    auto& loader = loaderObject.AddComponent<Launching>();
    loader.SetEnabled(false);  // registered on creation; its loading sequence never starts
    auto badge = std::make_unique<FloatVariable>();
    Assets().Add("Variables/TestOpenSkins", std::move(badge));
    loader._NumberOfOpenSkins = Assets().Load<FloatVariable>("Variables/TestOpenSkins");
    loaderObject.SetActive(true);
    ASSERT_EQ(Launching::GetInstance(), &loader);
    SetCoins(301);
    const Panel panel = Open(SkinType::Barrel);
    loader._Panels = {panel.panel};
    loader.RecountOpenSkins();
    ASSERT_FLOAT_EQ(loader._NumberOfOpenSkins->Value, 3.0f) << "100, 250 and 300 are below 301";

    Press(panel, "Gold Barrel");
    PressAction();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 51);
    EXPECT_FLOAT_EQ(loader._NumberOfOpenSkins->Value, 0.0f) << "51 coins afford none";
}

}  // namespace
}  // namespace vexmoor
