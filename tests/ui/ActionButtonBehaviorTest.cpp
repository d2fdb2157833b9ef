#include "ui/ActionButtonBehavior.h"

#include <gtest/gtest.h>

#include "engine/scene/NullReferenceError.h"
#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

class ActionButtonBehaviorTest : public testsupport::SkinShopTest {};

// The press goes to the active panel only: its selected owned skin becomes the worn one.
TEST_F(ActionButtonBehaviorTest, PressCarriesOutTheActivePanelsAction) {
    const Player player = MakePlayer();
    const Panel hats = MakePanel(SkinType::Hat, player, false);
    const Panel skeletons = MakePanel(SkinType::Skeleton, player);
    Frames(3);
    skeletons.Item("Bare Bones").ButtonClicked();
    auto& behavior = engine::GameObject::Create("Action").AddComponent<ActionButtonBehavior>();

    behavior.ActionButtonClicked();
    EXPECT_EQ(skeletons.panel->_SkinStatus, SkinPanel::SkinStatus::Choosen);
    EXPECT_EQ(GameData::GetInstance().skeletonSkinName, "Bare Bones");
    EXPECT_FALSE(hats.panel->SelectedItem);

    skeletons.object->SetActive(false);
    EXPECT_THROW(behavior.ActionButtonClicked(), engine::NullReferenceError) << "no panel open";
}

// Buttons reach it by name.
TEST_F(ActionButtonBehaviorTest, ClickHandlerIsCallableByName) {
    const Player player = MakePlayer();
    const Panel panel = MakePanel(SkinType::Skeleton, player);
    Frames(3);
    panel.Item("Bare Bones").ButtonClicked();
    auto& behavior = engine::GameObject::Create("Action").AddComponent<ActionButtonBehavior>();
    EXPECT_TRUE(behavior.CallMethod("ActionButtonClicked"));
    EXPECT_EQ(GameData::GetInstance().skeletonSkinName, "Bare Bones");
}

}  // namespace
}  // namespace vexmoor
