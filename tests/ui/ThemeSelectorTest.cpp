#include "ui/ThemeSelector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/MenuTestSupport.h"
#include "ui/ThemeUI.h"

namespace vexmoor {
namespace {

class ThemeSelectorTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        card.emplace();
        AddTheme("Beach", 5, 0);
        AddTheme("City", 5, 10);
        AddTheme("Factory", 5, 10);
        screen = &MakeObject("ThemeScreen", nullptr, false);
        content = &MakeObject("Content", screen);
        selector = &screen->AddComponent<ThemeSelector>();
        selector->_ThemeUI = &card->card;
        selector->Content = content;
    }
    void TearDown() override {
        card.reset();
        MenuTest::TearDown();
    }

    // The names on the cards under Content, in child order.
    [[nodiscard]] std::vector<std::string> CardNames() const {
        std::vector<std::string> names;
        for (engine::Transform* child : content->GetTransform().Children())
            names.push_back(child->Owner().GetComponent<ThemeUI>()->ThemeNameText->text);
        return names;
    }

    std::optional<testsupport::ThemeCardPrototype> card;
    engine::GameObject* screen = nullptr;
    engine::GameObject* content = nullptr;
    ThemeSelector* selector = nullptr;
};

TEST_F(ThemeSelectorTest, BuildsOneFilledCardPerThemeInCatalogueOrderOnce) {
    Frames(1);
    EXPECT_TRUE(CardNames().empty()) << "nothing before the screen is first shown";

    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Beach", "City", "Factory"}));
    const auto* first = content->GetTransform().GetChild(0)->Owner().GetComponent<ThemeUI>();
    const auto* second = content->GetTransform().GetChild(1)->Owner().GetComponent<ThemeUI>();
    EXPECT_FALSE(first->Locked->ActiveSelf());
    EXPECT_TRUE(second->Locked->ActiveSelf());
    EXPECT_EQ(second->LockText->text, "Collect 10 Stars in Beach theme to unlock");
    EXPECT_EQ(card->ui->ThemeNameText->text, "") << "the template itself is left as it was";

    screen->SetActive(false);
    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(CardNames().size(), 3u) << "the cards live as long as the menu scene";
}

}  // namespace
}  // namespace vexmoor
