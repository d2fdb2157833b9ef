#include "ui/SkinPanelItem.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

class SkinPanelItemTest : public testsupport::SkinShopTest {};

// The loader's fill: a picture or else the name; the lock hidden for owned and free skins, the
// price on it otherwise.
TEST_F(SkinPanelItemTest, FillShowsPictureOrNameAndLocksOnlyWhatIsNotOwned) {
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Iron Barrel", SkinType::Barrel));
    GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData("Gold Barrel", SkinType::Hat));  // another kind
    Skin("Iron Barrel", SkinType::Barrel).sprite = "ui/skins/iron.png";
    struct Case {
        const char* skin;
        bool picture;
        bool locked;
        const char* price;
    };
    const Case cases[] = {
        {"Wood Barrel", false, false, ""},    // free
        {"Iron Barrel", true, false, ""},     // bought
        {"Gold Barrel", false, true, "250"},  // bought only as a hat
        {"Moon Barrel", false, true, "700"},
    };
    const Player player = MakePlayer();
    const Panel panel = MakePanel(SkinType::Barrel, player, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        const SkinPanelItem& item = panel.Item(c.skin);
        EXPECT_EQ(item._item->skinName(), c.skin);
        EXPECT_EQ(item.SkinImage->Enabled(), c.picture);
        EXPECT_EQ(item.SkinNoImageText->Enabled(), !c.picture);
        if (c.picture)
            EXPECT_EQ(item.SkinImage->sprite, "ui/skins/iron.png");
        else
            EXPECT_EQ(item.SkinNoImageText->text, c.skin);
        EXPECT_EQ(item.Locked->ActiveSelf(), c.locked);
        EXPECT_EQ(item.SkinPrice->text, c.price);
    }
}

// A press selects the item's skin on the active panel (not an inactive one) and lights it at once.
TEST_F(SkinPanelItemTest, PressSelectsOnTheActivePanel) {
    const Player player = MakePlayer();
    const Panel hidden = MakePanel(SkinType::Barrel, player, false);
    const Panel shown = MakePanel(SkinType::Barrel, player);
    Frames(8);

    SkinPanelItem& item = hidden.Item("Iron Barrel");  // an item may sit anywhere
    item.ButtonClicked();
    EXPECT_EQ(item.panel.Get(), shown.panel);
    ASSERT_TRUE(shown.panel->SelectedItem);
    EXPECT_EQ(shown.panel->SelectedItem->skinName(), "Iron Barrel");
    EXPECT_FALSE(hidden.panel->SelectedItem);
    EXPECT_TRUE(item.SelectedImage->ActiveSelf());
    EXPECT_EQ(player.Barrels().back()->Name(), "Iron Barrel Model");
}

// Without an active panel a press is the null-reference error, caught at the click.
TEST_F(SkinPanelItemTest, PressWithoutActivePanelChangesNothing) {
    const Player player = MakePlayer();
    const Panel hidden = MakePanel(SkinType::Barrel, player, false);
    SkinPanelItem& item = hidden.Item("Iron Barrel");
    EXPECT_THROW(item.ButtonClicked(), engine::NullReferenceError);
    EXPECT_FALSE(item.panel);
    EXPECT_FALSE(item.SelectedImage->ActiveSelf());
}

}  // namespace
}  // namespace vexmoor
