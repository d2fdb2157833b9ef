#include "multiplayer/ComingSoonMultiplayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/DeviceClock.h"
#include "progress/Launching.h"
#include "src/debug/LogCapture.h"
#include "support/MenuSceneTestSupport.h"
#include "support/RegistrationTestSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor {
namespace {

TEST(ComingSoonMultiplayer, ScenesCanPlaceTheMarker) {
    testsupport::ExpectSceneComponent("ComingSoonMultiplayer", {}, {});
}

using ComingSoonMultiplayerMenuTest = testsupport::MenuSceneTest;

// The lobby's second mode is not open yet: the real menu scene shows it as a greyed card that
// takes no touch, marked as coming.
TEST_F(ComingSoonMultiplayerMenuTest, TheLobbysTournamentsCardIsMarkedComingSoonAndTakesNoTouch) {
    engine::LogCapture log;
    LoadMenu(2);
    engine::GameObject* canvas = nullptr;
    for (engine::GameObject* root : World().Roots())
        if (root->Name() == "Canvas") canvas = root;
    ASSERT_NE(canvas, nullptr);
    const engine::Transform* card = canvas->GetTransform().Find("Online/Card");
    ASSERT_NE(card, nullptr) << "the lobby (screen 8)";

    int marked = 0;
    for (const ComingSoonMultiplayer* marker : canvas->GetComponentsInChildren<ComingSoonMultiplayer>(true)) {
        ++marked;
        const engine::GameObject& mode = marker->Owner();
        EXPECT_EQ(&mode.GetTransform().Parent()->Owner(), &card->Owner()) << "on the lobby's card";
        EXPECT_EQ(mode.Name(), "Tournaments");
        EXPECT_TRUE(mode.ActiveSelf()) << "shown with the lobby";
        EXPECT_EQ(mode.GetComponent<engine::Button>(), nullptr);
        const auto* image = mode.GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->raycastTarget) << "a touch goes through to nothing";
        std::string texts;
        for (const engine::Text* text : mode.GetComponentsInChildren<engine::Text>(true)) texts += text->text + "|";
        EXPECT_EQ(texts, "Tournaments|Coming soon|");
    }
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace vexmoor
