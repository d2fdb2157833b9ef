#include "online/AdCardPresenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/AdTestSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vexmoor {
namespace {

using namespace std::chrono_literals;

class AdCardPresenterTest : public adtest::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        cards.rewardCountdown = 500ms;  // 30 frames of 1/60 s
        service.SetPresenter(&cards);
    }

    // Loads an ad of the service and shows it; the card is up when this returns.
    template <class Ad>
    AdCard& Show(Ad& ad) {
        ad.Load();
        EXPECT_TRUE(WaitFor([&] { return ad.IsLoaded(); }));
        ad.Show();
        AdCard* card = cards.ShowingCard();
        EXPECT_NE(card, nullptr);
        return *card;
    }

    std::unique_ptr<RewardedAd> Rewarded() {
        auto ad = service.CreateRewarded("unit");
        ad->OnUserEarnedReward([this] { ++rewards; });
        ad->OnAdClosed([this] { ++closes; });
        return ad;
    }

    void Tap(engine::Vector2 at) {
        engine::InputSystem& input = *engine::InputSystem::Current();
        input.PushTouch(0, at, engine::TouchPhase::Began);
        engine_->RunFrame();
        input.PushTouch(0, at, engine::TouchPhase::Ended);
        engine_->RunFrame();
    }

    static engine::Vector2 CentreOf(const engine::GameObject& object) {
        const engine::Rect rect = object.GetComponent<engine::RectTransform>()->GetScreenRect();
        return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    }

    static std::string TextOf(std::string_view path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        if (object == nullptr) return "<no " + std::string(path) + ">";
        return object->GetComponent<engine::Text>()->text;
    }

    AdCardPresenter cards;
    std::atomic<int> rewards{0};
    std::atomic<int> closes{0};
};

TEST_F(AdCardPresenterTest, ARewardedCardCountsDownOnRealTimeEarnsTheRewardAndClosesOnTheButton) {
    auto ad = Rewarded();
    AdCard& card = Show(*ad);
    const engine::Ref<engine::GameObject> object(&card.Owner());
    engine::Time::SetTimeScale(0.0f);  // the game is usually paused behind the card

    engine_->RunFrame();
    EXPECT_EQ(TextOf("AdCard/Backdrop/Countdown"), "Reward in 1s");
    engine_->RunFrames(28);
    EXPECT_FALSE(card.RewardEarned());
    engine_->RunFrames(2);
    EXPECT_TRUE(card.RewardEarned());
    EXPECT_EQ(TextOf("AdCard/Backdrop/Countdown"), "Reward earned!");
    ASSERT_TRUE(WaitFor([&] { return rewards == 1; }));
    EXPECT_EQ(closes, 0) << "the card stays up until the player closes it";

    Tap(CentreOf(card.closeButton->Owner()));
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }));
    engine_->RunFrame();
    EXPECT_FALSE(object.IsSet());
    EXPECT_EQ(cards.ShowingCard(), nullptr);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdCardPresenterTest, ClosingARewardedCardBeforeTheCountdownEndsEarnsNothing) {
    auto ad = Rewarded();
    AdCard& card = Show(*ad);
    engine_->RunFrames(5);
    Tap(CentreOf(card.closeButton->Owner()));
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }));
    engine_->RunFrames(60);
    DrainWorker();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(cards.ShowingCard(), nullptr);
}

TEST_F(AdCardPresenterTest, AnInterstitialCardHasNoCountdownAndCoversTheGameUntilClosed) {
    // A full-screen button of the game under the card.
    engine::GameObject& hud = engine::GameObject::Create("Hud");
    hud.AddComponent<engine::Canvas>();
    engine::GameObject& play = engine::GameObject::Create("Play");
    play.GetTransform().SetParent(&hud.GetTransform(), false);
    auto& rect = play.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>().onClick.Add(*events, "Heard", std::string("Play"));

    auto ad = service.CreateInterstitial("unit");
    ad->OnAdClosed([this] { ++closes; });
    AdCard& card = Show(*ad);
    EXPECT_FALSE(card.countdownText.IsSet());
    EXPECT_EQ(engine::GameObject::Find("AdCard/Backdrop/Countdown"), nullptr);
    const engine::Vector2 middle{640.0f, 360.0f};
    Tap(middle);
    EXPECT_TRUE(events->heard.empty()) << "the card takes the press";

    Tap(CentreOf(card.closeButton->Owner()));
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }));
    engine_->RunFrame();
    Tap(middle);
    EXPECT_EQ(events->heard, std::vector<std::string>{"Play"});
}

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
    EXPECT_EQ(promotions[0].title, "Beach: 5 levels to roll through");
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
