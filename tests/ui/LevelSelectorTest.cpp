#include "ui/LevelSelector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "progress/ThemesManager.h"
#include "support/MenuTestSupport.h"

namespace vexmoor {
namespace {

// The level screen (inactive) with its scrolled content, for a chosen theme of four levels.
class LevelSelectorTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddTheme("Beach", 2, 0);
        city = &AddTheme("City", 4, 0);
        icon.emplace();
        screen = &MakeObject("LevelScreen", nullptr, false);
        content = &MakeObject("Content", screen);
        selector = &screen->AddComponent<LevelSelector>();
        selector->LevelIcon = &icon->icon;
        selector->_ContentList = content;
        ThemesManager::CHOOSEN_THEME = city;
    }
    void TearDown() override {
        icon.reset();
        MenuTest::TearDown();
    }

    // The labels of the buttons under the content, in child order.
    [[nodiscard]] std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (engine::Transform* child : content->GetTransform().Children())
            labels.push_back(child->Owner().GetComponent<LevelUIObjects>()->_LevelNumber->text);
        return labels;
    }
    [[nodiscard]] std::vector<std::string> Buttons() const {
        std::vector<std::string> texts;
        for (const auto& button : selector->LevelUIList) texts.push_back(button->_ButtonText->text);
        return texts;
    }

    std::optional<testsupport::LevelIconPrototype> icon;
    ThemeItem* city = nullptr;
    engine::GameObject* screen = nullptr;
    engine::GameObject* content = nullptr;
    LevelSelector* selector = nullptr;
};

TEST_F(LevelSelectorTest, ShowingTheScreenBuildsOneFilledButtonPerLevelInOrder) {
    screen->SetActive(true);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "2", "3", "4"}));
    ASSERT_EQ(selector->LevelUIList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(&selector->LevelUIList[static_cast<std::size_t>(i)]->Owner(),
                  &content->GetTransform().GetChild(i)->Owner());
        EXPECT_EQ(selector->LevelUIList[static_cast<std::size_t>(i)]->_Level, i);
    }
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"PLAY", "LOCKED", "LOCKED", "LOCKED"}));
    EXPECT_EQ(GameData::GetInstance()._ThemeData.Count(), 1) << "the chosen theme's record is made";
}

TEST_F(LevelSelectorTest, LeavingAndComingBackRebuildsTheGridScrolledToItsStartWithTodaysResults) {
    screen->SetActive(true);
    content->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 640.0f};  // scrolled down
    screen->SetActive(false);
    EXPECT_TRUE(selector->LevelUIList.empty());
    EXPECT_EQ(content->GetComponent<engine::RectTransform>()->anchoredPosition, (engine::Vector2{0.0f, 0.0f}));
    Frames(1);
    EXPECT_EQ(content->GetTransform().ChildCount(), 0);

    (void)Finish(*city, {{3, 20.0f}});
    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(Labels().size(), 4u) << "exactly one button per level";
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"REPLAY", "PLAY", "LOCKED", "LOCKED"}));
}

TEST_F(LevelSelectorTest, LeavingAndComingBackInOneFrameStillShowsOneButtonPerLevel) {
    screen->SetActive(true);
    screen->SetActive(false);
    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(Labels().size(), 4u);
    EXPECT_EQ(selector->LevelUIList.size(), 4u);
}

TEST_F(LevelSelectorTest, RefreshLevelIconRefillsAnExistingButtonOnly) {
    screen->SetActive(true);
    ThemeProgessData& record = Finish(*city, {{1, 33.333f}});
    selector->RefreshLevelIcon(0, record);
    EXPECT_EQ(selector->LevelUIList[0]->_ButtonText->text, "REPLAY");
    EXPECT_EQ(selector->LevelUIList[0]->Time->text, "Best Time: 33.33s");
    EXPECT_EQ(selector->LevelUIList[1]->_ButtonText->text, "LOCKED") << "not refilled";
    selector->RefreshLevelIcon(4, record);
    selector->RefreshLevelIcon(-1, record);
    EXPECT_EQ(selector->LevelUIList.size(), 4u);
}

}  // namespace
}  // namespace vexmoor
