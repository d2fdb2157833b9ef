#include "online/ShopButtonFree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"
#include "support/OnlineTestSupport.h"

namespace vexmoor {
namespace {

class ShopButtonFreeTest : public testsupport::OnlineTest {
protected:
    // The shop button with its marker as authored, on its first frame on 12 March 2027.
    ShopButtonFree& OpenShop(std::optional<std::string> claimDay, bool markerAuthoredActive) {
        DeviceClock::Set(testsupport::LocalNoon(2027, 3, 12));
        GameData::GetInstance()._Date(std::move(claimDay));
        marker = &engine::GameObject::Create("FreeMarker");
        marker->SetActive(markerAuthoredActive);
        auto& button = engine::GameObject::Create("ShopButton").AddComponent<ShopButtonFree>();
        button.freeImage = marker;
        engine_->RunFrame();
        return button;
    }

    engine::GameObject* marker = nullptr;
};

TEST_F(ShopButtonFreeTest, TheMarkerShowsUnlessTodaysCoinsAreClaimed) {
    struct Case {
        const char* what;
        std::optional<std::string> claimDay;
        bool authoredActive;
        bool shown;
    };
    const Case cases[] = {
        {"never claimed", std::nullopt, false, true},
        {"claimed on another day", "11", false, true},
        {"claimed today, authored hidden", "12", false, false},
        {"claimed today, authored shown", "12", true, true},
    };
    for (const Case& c : cases) {
        OpenShop(c.claimDay, c.authoredActive);
        EXPECT_EQ(marker->ActiveSelf(), c.shown) << c.what;
    }
}

TEST_F(ShopButtonFreeTest, PressingTheShopButtonRemovesTheMarkerOnceAndLaterPressesDoNothing) {
    ShopButtonFree& button = OpenShop(std::nullopt, false);
    const engine::Ref<engine::GameObject> shown(marker);
    engine::LogCapture log;

    button.ClaimFree();
    engine_->RunFrame();
    EXPECT_FALSE(shown);
    button.ClaimFree();
    engine_->RunFrame();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace vexmoor
