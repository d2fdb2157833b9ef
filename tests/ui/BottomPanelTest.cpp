#include "ui/BottomPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/scene/GameObject.h"
#include "progress/GameData.h"
#include "src/debug/LogCapture.h"
#include "support/AdTestSupport.h"
#include "support/BottomPanelTestSupport.h"
#include "ui/NextLevelButtonCounter.h"

namespace vexmoor {

namespace {

using engine::GameObject;
using namespace std::chrono_literals;

using adtest::BottomPanelTest;

// --- the offer at payout

struct OfferCase {
    std::string name;
    std::optional<bool> adLoaded;  // none: no ad component in the scene
    bool offerShown;
    friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
};

// Each case varies only the ad service; the payout of 52 must come out the same in all three.
class BottomPanelOfferTest : public BottomPanelTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BottomPanelOfferTest, PaysTheTotalAndKeepsTheOfferUnlessTheAdServiceHasNoAdLoaded) {
    const OfferCase& c = GetParam();
    if (c.adLoaded) {
        // The delay has to be set before the ad component is made, or its first load would not be
        // held back.
        if (!*c.adLoaded) service.SetLoadDelay(10s);  // never loads within the test
        AdmobScript& ads = *c.adLoaded ? MakeLoadedAds() : MakeAds();
        ASSERT_EQ(ads.IsRewardedAdAvailable(), *c.adLoaded);
    }
    BottomPanel& bottom = ShowPayout(52);
    EXPECT_EQ(Balance(), 52);
    EXPECT_EQ(bottom.Admob.Get(), AdmobScript::Instance.Get());
    // The offer and the countdown appear or stay away together, so one expected value covers both.
    EXPECT_EQ(bottom.WatchAd->ActiveSelf(), c.offerShown);
    EXPECT_EQ(bottom.Counter->ActiveSelf(), c.offerShown);
}

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Offers, BottomPanelOfferTest,
                         ::testing::Values(OfferCase{"RewardedAdLoaded", true, true},
                                           OfferCase{"NoRewardedAdLoaded", false, false},
                                           OfferCase{"NoAdService", std::nullopt, true}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

TEST_F(BottomPanelTest, WithoutAnAdServiceTheOfferOnlyTakesItselfAway) {
    BottomPanel& bottom = ShowPayout(52);
    // Capturing starts after the payout, so only errors from the click and the frames after it
    // count.
    engine::LogCapture log;
    ASSERT_TRUE(bottom.CallMethod("WatchAdForCoins"));
    engine_->RunFrames(5);
    EXPECT_FALSE(bottom.WatchAd->ActiveSelf());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(Balance(), 52);
}

// Grants a reward twice at the wrong time, first before the panel is shown and then after it is
// destroyed. The balance goes 0, 52, 52: only the ordinary payout arrives.
TEST_F(BottomPanelTest, OnlyARewardGrantedWhileThePanelIsShownPays) {
    AdmobScript& ads = MakeLoadedAds();
    GameObject& root = MakeTemplate("PayoutOnly");
    AddBottomPanel(root);
    totalCoins->Value = 52;
    GameObject& copy = GameObject::Instantiate(root);
    BottomPanel& bottom = *copy.GetComponentInChildren<BottomPanel>(true);

    // Before the reveal the panel (and its listener) is hidden.
    ads.ShowRewardedAd();
    presenter.Reward();
    presenter.Close();
    // Waiting for the event to be heard proves the reward was really announced, so the zero
    // balance is not just a matter of checking too early.
    ASSERT_TRUE(RunFramesUntil([&] { return HeardAds("RewardedVideoCompleted") == 1; }));
    EXPECT_EQ(Balance(), 0);

    // The first ad is used up, and without another one loaded the panel would come up with no
    // offer to click.
    ASSERT_TRUE(RunFramesUntil([&] { return ads.IsRewardedAdAvailable(); }));
    bottom.Owner().SetActive(true);
    engine_->RunFrame();
    EXPECT_EQ(Balance(), 52);
    ASSERT_TRUE(bottom.WatchAd->ActiveSelf());
    bottom.WatchAdForCoins();
    GameObject::Destroy(copy);  // the next run spawns before the ad reports
    engine_->RunFrame();
    presenter.Reward();
    presenter.Close();
    ASSERT_TRUE(RunFramesUntil([&] { return HeardAds("RewardedVideoCompleted") == 2; }));
    // A listener that outlived its panel would have made this 104.
    EXPECT_EQ(Balance(), 52);
}

}  // namespace
}  // namespace vexmoor
