#include "ui/OpenSkinsNumberMainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/FloatVariable.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

TEST(OpenSkinsNumberMainMenuFormat, WholeNumbersHaveNoDecimals) {
    const std::vector<std::pair<float, const char*>> cases{{0.0f, "0"}, {3.0f, "3"}, {12.0f, "12"}, {2.5f, "2.5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(OpenSkinsNumberMainMenu::Format(value), text) << value;
}

class OpenSkinsNumberMainMenuTest : public testsupport::MenuTest {};

TEST_F(OpenSkinsNumberMainMenuTest, EachActivationShowsTheCountOfThatMoment) {
    FloatVariable count;
    count.Value = 3.0f;
    engine::GameObject& badge = MakeObject("Badge", nullptr, false);
    auto& number = badge.AddComponent<OpenSkinsNumberMainMenu>();
    number.NumberOfOpenedSkins.UseConstant = false;
    number.NumberOfOpenedSkins.Variable = &count;
    number.text = &MakeText("Number", &badge);

    badge.SetActive(true);
    EXPECT_EQ(number.text->text, "3");

    count.Value = 1.0f;
    Frames(1);
    EXPECT_EQ(number.text->text, "3") << "read on activation only";
    badge.SetActive(false);
    badge.SetActive(true);
    EXPECT_EQ(number.text->text, "1");

    testsupport::ExpectSceneComponent("OpenSkinsNumberMainMenu", {"NumberOfOpenedSkins", "text", "Badge"}, {});
}

TEST_F(OpenSkinsNumberMainMenuTest, TheBadgeShowsOnlyWhileSomethingIsAffordable) {
    FloatVariable count;
    engine::GameObject& button = MakeObject("Shop", nullptr, false);
    engine::GameObject& badge = MakeObject("Badge", &button);
    auto& number = button.AddComponent<OpenSkinsNumberMainMenu>();
    number.NumberOfOpenedSkins.UseConstant = false;
    number.NumberOfOpenedSkins.Variable = &count;
    number.text = &MakeText("Number", &badge);
    number.Badge = &badge;
    for (const float affordable : {0.0f, 2.0f, 0.0f}) {
        count.Value = affordable;
        button.SetActive(true);
        EXPECT_EQ(badge.ActiveSelf(), affordable > 0.0f) << affordable;
        EXPECT_EQ(number.text->text, OpenSkinsNumberMainMenu::Format(affordable));
        button.SetActive(false);
    }
}

}  // namespace
}  // namespace vexmoor
