#include "ui/UnlockedSkinNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

class UnlockedSkinNumberTest : public testsupport::SkinShopTest {
protected:
    void SetUp() override {
        SkinShopTest::SetUp();
        player = MakePlayer();
        counterObject = &engine::GameObject::Create("Counter");
        text = &counterObject->AddComponent<engine::Text>();
        text->text = "-";
        counterObject->SetActive(false);
        counter = &counterObject->AddComponent<UnlockedSkinNumber>();
    }
    static void Buy(const std::string& name, SkinType type) {
        GameData::GetInstance()._PurchasedSkinList.Add(PurchasedSkinData(name, type));
    }

    Player player;
    engine::GameObject* counterObject = nullptr;
    engine::Text* text = nullptr;
    UnlockedSkinNumber* counter = nullptr;
};

// Owned: the bought skins of the kind, and the free default except for hats; total: the kind's
// skins, the "None" hat left out. Bought skins of other kinds do not count.
TEST_F(UnlockedSkinNumberTest, CountsTheOwnedSkinsOfTheActivePanelsKind) {
    Buy("Top Hat", SkinType::Hat);
    Buy("Crown", SkinType::Hat);
    Buy("Iron Barrel", SkinType::Barrel);
    Buy("Gold Barrel", SkinType::Barrel);
    Buy("Red Bones", SkinType::Skeleton);
    struct Case {
        SkinType kind;
        const char* shown;
    };
    const Case cases[] = {
        {SkinType::Hat, "2/5"},
        {SkinType::Barrel, "3/8"},
        // The free default is the one free skin counted: "Bare Bones", free too, is not (the
        // authored catalogue has one free skin per kind).
        {SkinType::Skeleton, "2/3"},
        {SkinType::Run, "1/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const Panel panel = MakePanel(c.kind, player);
        counterObject->SetActive(true);
        Frames(4);  // 0.067 s: the first call is due after 0.05 s
        EXPECT_EQ(text->text, c.shown);
        EXPECT_FALSE(counter->IsInvoking("UpdateNumber")) << "counted once, then stopped";
        counterObject->SetActive(false);
        panel.object->SetActive(false);
    }
}

// Not before 0.05 s, and without an active panel it asks again every 0.1 s until one is open.
TEST_F(UnlockedSkinNumberTest, WaitsForAnActivePanel) {
    const Panel panel = MakePanel(SkinType::Barrel, player, false);
    counterObject->SetActive(true);
    Frames(2);  // 0.033 s
    EXPECT_TRUE(counter->IsInvoking("UpdateNumber"));
    Frames(30);
    EXPECT_EQ(text->text, "-") << "no panel, nothing shown";
    EXPECT_TRUE(counter->IsInvoking("UpdateNumber")) << "still asking";

    panel.object->SetActive(true);
    Frames(7);
    EXPECT_EQ(text->text, "1/8");
    EXPECT_FALSE(counter->IsInvoking("UpdateNumber"));
}

// A restart (a purchase) counts again, and replaces a wait still running instead of doubling it.
TEST_F(UnlockedSkinNumberTest, RestartCountsAgain) {
    const Panel panel = MakePanel(SkinType::Barrel, player);
    counterObject->SetActive(true);
    Frames(4);
    ASSERT_EQ(text->text, "1/8");

    Buy("Ice Barrel", SkinType::Barrel);
    counter->StartCounting();
    counter->StartCounting();
    Frames(4);
    EXPECT_EQ(text->text, "2/8");
    EXPECT_FALSE(counter->IsInvoking("UpdateNumber"));
}

}  // namespace
}  // namespace vexmoor
