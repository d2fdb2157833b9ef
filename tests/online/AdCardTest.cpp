// A house ad's card on screen: the rewarded card's countdown on real time, its reward and its
// close button, and the interstitial card that covers the game until closed.
#include "online/AdCard.h"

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

using adtest::AdCardTest;

TEST_F(AdCardTest, ARewardedCardCountsDownOnRealTimeEarnsTheRewardAndClosesOnTheButton) {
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

TEST_F(AdCardTest, ClosingARewardedCardBeforeTheCountdownEndsEarnsNothing) {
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

TEST_F(AdCardTest, AnInterstitialCardHasNoCountdownAndCoversTheGameUntilClosed) {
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

}  // namespace
}  // namespace vexmoor
