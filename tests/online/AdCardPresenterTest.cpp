#include "online/AdCardPresenter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AdCardTestSupport.h"

namespace vexmoor {
namespace {

class AdCardPresenterTest : public adtest::AdCardTest {};

TEST_F(AdCardPresenterTest, WithoutItsOwnPresenterTheServiceShowsCardsOnlyWhenTheyGoOnScreen) {
    service.SetPresenter(nullptr);
    struct Case {
        const char* name;
        bool onScreen;
    };
    for (const Case& c : {Case{"headless", false}, Case{"on screen", true}}) {
        SCOPED_TRACE(c.name);
        service.SetOnScreen(c.onScreen);
        closes = 0;
        auto ad = service.CreateInterstitial("unit");
        ad->OnAdClosed([this] { ++closes; });
        ad->Load();
        ASSERT_TRUE(WaitFor([&] { return ad->IsLoaded(); }));
        ad->Show();
        EXPECT_EQ(engine::GameObject::Find("AdCard") != nullptr, c.onScreen);
        if (c.onScreen) {
            engine_->RunFrames(3);
            EXPECT_EQ(closes, 0) << "a card stays up until its button is pressed";
        } else {
            EXPECT_TRUE(WaitFor([&] { return closes == 1; })) << "the headless viewer closes it";
        }
    }
}

TEST_F(AdCardPresenterTest, CardsPromoteTheThemesThenThePricedSkinsInTurn) {
    const std::vector<AdCardPresenter::Promotion> promotions = AdCardPresenter::Promotions();
    ASSERT_GE(promotions.size(), 4u);
    EXPECT_EQ(promotions[0].title, "Beach: 8 levels to roll through");
    EXPECT_EQ(promotions[1].title.rfind("City:", 0), 0u);
    EXPECT_EQ(promotions[2].title.rfind("Factory:", 0), 0u);
    const engine::Color rock = Asset<engine::Material>("Materials/Beach/Rock").color;
    EXPECT_EQ(promotions[0].color.r, rock.r);
    EXPECT_EQ(promotions[0].color.g, rock.g);
    EXPECT_EQ(promotions[0].color.b, rock.b);
    for (std::size_t i = 3; i < promotions.size(); ++i) {
        SCOPED_TRACE(promotions[i].title);
        EXPECT_NE(promotions[i].title.find("coins in the shop"), std::string::npos);
        EXPECT_EQ(promotions[i].title.find("Wood Barrel"), std::string::npos) << "a free skin is not advertised";
    }

    // Two cards in a row show the first two promotions, each in its colour.
    for (std::size_t i = 0; i < 2; ++i) {
        auto ad = service.CreateInterstitial("unit");
        ad->OnAdClosed([this] { ++closes; });
        AdCard& card = Show(*ad);
        engine_->RunFrame();
        EXPECT_EQ(TextOf("AdCard/Backdrop/Title"), promotions[i].title);
        const engine::Color shown =
            engine::GameObject::Find("AdCard/Backdrop/Picture")->GetComponent<engine::Image>()->color;
        EXPECT_EQ(shown.r, promotions[i].color.r);
        EXPECT_EQ(shown.g, promotions[i].color.g);
        card.Close();
        engine_->RunFrame();
    }
    EXPECT_TRUE(WaitFor([&] { return closes == 2; }));
}

}  // namespace
}  // namespace vexmoor
