#include "online/FreeCoinsDaily.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "online/ShopButtonFree.h"
#include "support/OnlineTestSupport.h"
#include "ui/ShopCoinsAnimation.h"

namespace vexmoor {
namespace {

// The shop's idle coin fly-in (no coin images: its label and its switch are what a claim shows)
// and, per offer, an offer object with its amount label.
class FreeCoinsDailyTest : public testsupport::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        engine::GameObject& overlay = engine::GameObject::Create("CoinsOverlay");
        flyIn = &overlay.AddComponent<ShopCoinsAnimation>();
        engine::GameObject& label = engine::GameObject::Create("CoinsText");
        label.GetTransform().SetParent(&overlay.GetTransform());
        flyIn->_CoinsText = &label.AddComponent<engine::Text>();
        overlay.SetActive(false);
    }

    // The offer as the shop opens it on local day `day` of `month` 2027; none once it has removed
    // itself (today's coins claimed already).
    engine::Ref<FreeCoinsDaily> OpenOffer(int month, int day) {
        DeviceClock::Set(testsupport::LocalNoon(2027, month, day));
        engine::GameObject& offer = engine::GameObject::Create("FreeCoins");
        offer.SetActive(false);
        engine::GameObject& amount = engine::GameObject::Create("Amount");
        amount.GetTransform().SetParent(&offer.GetTransform());
        auto& daily = offer.AddComponent<FreeCoinsDaily>();
        daily.coinsToday = &amount.AddComponent<engine::Text>();
        daily.shopCoinAnim = flyIn;
        offer.SetActive(true);  // on creation: Awake
        const engine::Ref<FreeCoinsDaily> opened(&daily);
        engine_->RunFrame();  // a removal takes effect at the destroy flush
        return opened;
    }

    static bool Gone(const engine::Ref<engine::GameObject>& object) { return !object; }

    ShopCoinsAnimation* flyIn = nullptr;
};

TEST_F(FreeCoinsDailyTest, TheAmountFollowsTheDayOfTheMonthOverA31DayMonth) {
    // 250 when 5 divides the day, else 200 when 4 does, else 150 when 3 does, else 50.
    const std::map<int, int> expected = {
        {1, 50},   {2, 50},   {3, 150},  {4, 200},  {5, 250},  {6, 150},  {7, 50},   {8, 200},
        {9, 150},  {10, 250}, {11, 50},  {12, 200}, {13, 50},  {14, 50},  {15, 250}, {16, 200},
        {17, 50},  {18, 150}, {19, 50},  {20, 250}, {21, 150}, {22, 50},  {23, 50},  {24, 200},
        {25, 250}, {26, 50},  {27, 150}, {28, 200}, {29, 50},  {30, 250}, {31, 50},
    };
    std::map<int, int> daysPaying;
    FreeCoinsDaily daily;
    for (const auto& [day, amount] : expected) {
        DeviceClock::Set(testsupport::LocalNoon(2027, 3, day));
        EXPECT_EQ(daily.GetDailyReward(), amount) << "day " << day;
        EXPECT_EQ(FreeCoinsDaily::RewardForDay(day), amount) << "day " << day;
        ++daysPaying[amount];
    }
    EXPECT_EQ(daysPaying, (std::map<int, int>{{50, 13}, {150, 6}, {200, 6}, {250, 6}}));
}

TEST_F(FreeCoinsDailyTest, AnOpenOfferShowsTodaysAmountAndTheDayInTwoDigits) {
    const engine::Ref<FreeCoinsDaily> fifth = OpenOffer(3, 5);
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->coinsToday->text, "250");
    EXPECT_EQ(fifth->TodayDate, "05");
    const engine::Ref<FreeCoinsDaily> twentySeventh = OpenOffer(3, 27);
    ASSERT_TRUE(twentySeventh);
    EXPECT_EQ(twentySeventh->coinsToday->text, "150");
    EXPECT_EQ(twentySeventh->TodayDate, "27");
}

TEST_F(FreeCoinsDailyTest, ClaimingOnThe12thAdds200StoresTheDayPlaysTheFlyInAndShrinksTheOfferAway) {
    GameData::GetInstance()._Coins(1000);
    const engine::Ref<FreeCoinsDaily> daily = OpenOffer(3, 12);
    ASSERT_TRUE(daily);
    const engine::Ref<engine::GameObject> offer(&daily->Owner());

    daily->OnButtonPressed();

    EXPECT_EQ(GameData::GetInstance()._Coins(), 1200);
    EXPECT_EQ(GameData::GetInstance()._Date(), "12");
    const std::unique_ptr<GameData> stored = Stored();  // both were saved
    EXPECT_EQ(stored->coins, 1200);
    EXPECT_EQ(stored->date, "12");
    EXPECT_TRUE(flyIn->Owner().ActiveSelf());
    EXPECT_EQ(flyIn->_CoinsText->text, "+200");

    // Linear over 0.3 s of game time, removed at 0.3 s (checked a frame either side of it).
    for (int frame = 1; frame <= 5; ++frame) {
        engine_->RunFrameWithDelta(0.05);
        ASSERT_FALSE(Gone(offer)) << "removed before 0.3 s, frame " << frame;
        const float expected = 1.0f - static_cast<float>(frame) * 0.05f / 0.3f;
        EXPECT_NEAR(offer->GetTransform().LocalScale().x, expected, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(offer->GetTransform().LocalScale().y, expected, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(offer->GetTransform().LocalScale().z, expected, 1e-4f) << "frame " << frame;
    }
    engine_->RunFrameWithDelta(0.05);
    engine_->RunFrameWithDelta(0.05);
    EXPECT_TRUE(Gone(offer)) << "still there after 0.3 s";
}

TEST_F(FreeCoinsDailyTest, ASecondPressWhileTheOfferShrinksPaysNothingMore) {
    const engine::Ref<FreeCoinsDaily> daily = OpenOffer(3, 12);
    ASSERT_TRUE(daily);
    daily->OnButtonPressed();
    engine_->RunFrameWithDelta(0.05);
    daily->OnButtonPressed();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 200);
    EXPECT_EQ(Stored()->coins, 200);
}

TEST_F(FreeCoinsDailyTest, TheSameDaysOfferAndMarkerStayHiddenAfterAClaim) {
    OpenOffer(3, 12)->OnButtonPressed();
    engine_->RunFrames(30);

    EXPECT_FALSE(OpenOffer(3, 12)) << "the offer came back the same day";
    EXPECT_EQ(GameData::GetInstance()._Coins(), 200);

    engine::GameObject& marker = engine::GameObject::Create("FreeMarker");
    marker.SetActive(false);
    engine::GameObject::Create("ShopButton").AddComponent<ShopButtonFree>().freeImage = &marker;
    engine_->RunFrame();
    EXPECT_FALSE(marker.ActiveSelf()) << "the marker showed the same day";
}

// Only the day of the month is compared: a claim on 5 March hides 5 April's offer.
TEST_F(FreeCoinsDailyTest, ClaimedOn5MarchHiddenOn5AprilShownOn6AprilWith150) {
    OpenOffer(3, 5)->OnButtonPressed();
    engine_->RunFrames(30);
    ASSERT_EQ(GameData::GetInstance()._Coins(), 250);

    EXPECT_FALSE(OpenOffer(4, 5)) << "shown on 5 April";

    const engine::Ref<FreeCoinsDaily> sixthOfApril = OpenOffer(4, 6);
    ASSERT_TRUE(sixthOfApril) << "hidden on 6 April";
    EXPECT_EQ(sixthOfApril->coinsToday->text, "150");
    sixthOfApril->OnButtonPressed();
    EXPECT_EQ(GameData::GetInstance()._Coins(), 400);
    EXPECT_EQ(Stored()->date, "06");
}

}  // namespace
}  // namespace vexmoor
