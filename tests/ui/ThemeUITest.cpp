#include "ui/ThemeUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "progress/ThemesManager.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

using testsupport::MenuScreens;
using testsupport::ThemeCardPrototype;

// Three themes, Beach (10 levels, free), City (10 levels, 20 stars from Beach) and Empty (no
// levels, free), a screen manager, and a card filled in place.
class ThemeUITest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu.emplace();
        menu->Set(0, false);  // loading is over
        card.emplace();
        beach = &AddTheme("Beach", 10, 0);
        beach->sprite = "ui/themes/beach.png";
        city = &AddTheme("City", 10, 20);
        empty = &AddTheme("Empty", 0, 0);
    }
    void TearDown() override {
        card.reset();
        menu.reset();
        MenuTest::TearDown();
    }

    // Results worth `stars` in all, at most 3 a level.
    void GiveStars(const ThemeItem& theme, int stars) {
        std::vector<std::pair<int, float>> results;
        for (; stars > 0; stars -= 3) results.emplace_back(std::min(stars, 3), 30.0f);
        (void)Finish(theme, results);
    }

    std::optional<MenuScreens> menu;
    std::optional<ThemeCardPrototype> card;
    ThemeItem* beach = nullptr;
    ThemeItem* city = nullptr;
    ThemeItem* empty = nullptr;
};

TEST_F(ThemeUITest, AnUnlockedCardShowsItsStarsAndOpensTheLevelsWhenPressed) {
    GiveStars(*beach, 14);
    card->ui->SetObject(*beach);

    EXPECT_EQ(card->ui->_ThemeItem.Get(), beach);
    EXPECT_EQ(card->ui->ThemeNameText->text, "Beach");
    EXPECT_FALSE(card->ui->Locked->ActiveSelf());
    EXPECT_TRUE(card->ui->StarsCollected->ActiveSelf());
    EXPECT_EQ(card->Stars(), "14/30");
    EXPECT_EQ(card->ui->ImageBackground->sprite, "ui/themes/beach.png");
    ASSERT_EQ(card->button->onClick.Count(), 1u);

    menu->Set(5, true);
    card->button->onClick.Invoke();
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, beach);
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{6});
}

TEST_F(ThemeUITest, ALockedCardSaysWhatUnlocksItAndTakesNoPress) {
    GiveStars(*beach, 19);
    card->ui->SetObject(*city);

    EXPECT_EQ(card->ui->ThemeNameText->text, "City");
    EXPECT_EQ(card->ui->LockText->text, "Collect 20 Stars in Beach theme to unlock");
    EXPECT_TRUE(card->ui->Locked->ActiveSelf()) << "as the template shows it";
    EXPECT_FALSE(card->ui->StarsCollected->ActiveSelf());
    EXPECT_EQ(card->button->onClick.Count(), 0u);

    // Pressed by other means, the card still does not open a locked theme.
    menu->Set(5, true);
    card->ui->SelectLevelInTheme();
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{5});
}

struct UnlockCase {
    const char* name;
    int beachStars;
    int cityStars;
    int needed;
    bool unlocked;
};

TEST_F(ThemeUITest, UnlockedByThePreviousThemesStarsOnly) {
    const std::vector<UnlockCase> cases{
        {"NineteenOfTwenty", 19, 30, 20, false},
        {"Twenty", 20, 0, 20, true},
        {"NoneNeeded", 0, 0, 0, true},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::ResetForTests(std::make_unique<GameData>());
        GiveStars(*beach, c.beachStars);
        GiveStars(*city, c.cityStars);
        city->StarsNeededToUnlock = c.needed;
        ThemeCardPrototype fresh;
        fresh.ui->SetObject(*city);
        EXPECT_EQ(!fresh.ui->Locked->ActiveSelf(), c.unlocked);
        EXPECT_EQ(fresh.ui->StarsCollected->ActiveSelf(), c.unlocked);
        if (c.unlocked) {
            EXPECT_EQ(fresh.Stars(), std::to_string(c.cityStars) + "/30");
        }
    }
}

TEST_F(ThemeUITest, AThemeWithoutLevelsIsChosenButOpensNothing) {
    card->ui->SetObject(*empty);
    EXPECT_EQ(card->Stars(), "0/0");
    menu->Set(5, true);
    card->button->onClick.Invoke();
    EXPECT_EQ(ThemesManager::CHOOSEN_THEME, empty);
    EXPECT_EQ(menu->ShownScreens(), std::vector<int>{5});
}

TEST_F(ThemeUITest, Registered) {
    testsupport::ExpectSceneComponent("ThemeUI",
                                      {"Locked", "ThemeNameText", "ImageBackground", "StarsCollected", "LockText"},
                                      {"SelectLevelInTheme"});
    testsupport::ExpectSceneComponent("ThemeSelector", {"_ThemeUI", "Content"}, {});
}

}  // namespace
}  // namespace vexmoor
