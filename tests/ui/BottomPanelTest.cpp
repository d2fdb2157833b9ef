#include "ui/BottomPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/IntVariable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/AdTestSupport.h"
#include "progress/GameData.h"
#include "src/debug/LogCapture.h"
#include "ui/ChooseBarrel.h"
#include "ui/NextLevelButtonCounter.h"
#include "ui/NextLevelPanelScript.h"
#include "support/PanelTestSupport.h"

namespace vexmoor {

namespace {

using engine::GameObject;
using namespace std::chrono_literals;

class BottomPanelTest : public adtest::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        service.SetPresenter(&presenter);
        Assets().Add("Test/Payout/TotalCoins", std::make_unique<IntVariable>());
        totalCoins = &Asset<IntVariable>("Test/Payout/TotalCoins");
    }

    // The payout panel of a level-complete panel template: the ad offer, the countdown and the
    // listener for the ad's reward, all hidden until the barrels are revealed.
    BottomPanel& AddBottomPanel(GameObject& parent) {
        GameObject& object = MakeTemplateChild(parent, "BottomPanel");
        object.SetActive(false);
        BottomPanel& bottom = object.AddComponent<BottomPanel>();
        bottom._TotalCoins = totalCoins;
        bottom.WatchAd = &MakeTemplateChild(object, "WatchAd");
        GameObject& counter = MakeTemplateChild(object, "Counter");
        NextLevelButtonCounter& countdown = counter.AddComponent<NextLevelButtonCounter>();
        countdown.counterText = &counter.AddComponent<engine::Text>();
        bottom.Counter = &counter;
        Listen(*completed, bottom, "RewardedWatchedForCoins", &object);
        return bottom;
    }

    // A shown copy of a template holding only the payout panel, with `total` coins to pay, after
    // its first frame.
    BottomPanel& ShowPayout(int total) {
        GameObject& root = MakeTemplate("PayoutOnly");
        AddBottomPanel(root);
        totalCoins->Value = total;
        GameObject& copy = GameObject::Instantiate(root);
        BottomPanel& bottom = *copy.GetComponentInChildren<BottomPanel>(true);
        bottom.Owner().SetActive(true);
        engine_->RunFrame();
        return bottom;
    }

    static int Balance() { return GameData::GetInstance()._Coins(); }

    adtest::ManualPresenter presenter;
    IntVariable* totalCoins = nullptr;
};

// --- the whole panel, from the finish line to the second payout

class LevelCompletePanelTest : public BottomPanelTest {
protected:
    void SetUp() override {
        BottomPanelTest::SetUp();
        ChooseFirstTheme();
        GameData::GetInstance()._QualityLevel(1);
        SpawnVariable().SetValue({0.0f, 1.0f, 0.0f});
        manager = &MakeManager([this](MyGameManager& m) {
            m.TestLevel = &MakeTemplate("EmptyCourse");
            m.PlayerObject = &MakeTemplate("StandInPlayer");
        });
        engine_->RunFrame();

        GameObject& panel = MakeTemplate("NextLevelUI");
        auto& results = panel.AddComponent<NextLevelPanelScript>();
        results._Difficulty.ConstantValue = 3.0f;
        results._TotalCoins = totalCoins;
        results.RunInterstitial = &AddEvent("RunInterstitial");
        using TextField = engine::Ref<engine::Text> NextLevelPanelScript::*;
        const std::pair<TextField, const char*> texts[] = {
            {&NextLevelPanelScript::_Time, "Time"},
            {&NextLevelPanelScript::_SkillLevel, "SkillLevel"},
            {&NextLevelPanelScript::_LevelCompleted, "LevelCompleted"},
            {&NextLevelPanelScript::_CoinsEarnedFromLevelMode, "CoinsEarned"},
            {&NextLevelPanelScript::_CoinsCollected, "CoinsCollected"},
        };
        for (const auto& [field, name] : texts)
            results.*field = &MakeTemplateChild(panel, name).AddComponent<engine::Text>();
        results.Stars = &MakeTemplateChild(panel, "Stars").AddComponent<engine::Image>();
        results.StarsInPanel = &MakeTemplateChild(panel, "StarsInPanel").AddComponent<engine::Image>();
        results._NewBestTime = &MakeTemplateChild(panel, "NewBestTime");

        GameObject& barrels = MakeTemplateChild(panel, "Barrels");
        auto& chooser = barrels.AddComponent<ChooseBarrel>();
        chooser._TotalCoins = totalCoins;
        for (int i = 0; i < 2; ++i) {
            chooser.Barrels.emplace_back(&MakeTemplateChild(barrels, "Barrel" + std::to_string(i)));
            GameObject& holder = MakeTemplateChild(barrels, "Reward" + std::to_string(i));
            holder.SetActive(false);
            chooser.textBehind.emplace_back(&MakeTemplateChild(holder, "Label").AddComponent<engine::Text>());
        }
        chooser.coins.resize(2);
        chooser.TotalCoinsText = &MakeTemplateChild(barrels, "Total").AddComponent<engine::Text>();
        chooser.BottomPanel = &AddBottomPanel(panel).Owner();

        GameObject& hud = GameObject::Create("Hud");
        spawner = &hud.AddComponent<testsupport::PanelSpawner>();
        spawner->panelTemplate = &panel;
        Listen(Asset<GameEvent>("Events/LevelFinished"), *spawner, "Spawn");
    }

    GameObject& Finish(float levelTime, int collected) {
        manager->SetGameRunning();
        manager->_LevelTime = levelTime;
        manager->CollectedCoins = collected;
        manager->SetGameStatus(GameStatus::LevelFinished, false);
        return spawner->spawned.Checked();
    }

    static engine::Text& TextOf(const GameObject& panel, std::string_view path) {
        return *panel.GetTransform().Find(path)->Owner().GetComponent<engine::Text>();
    }

    MyGameManager* manager = nullptr;
    testsupport::PanelSpawner* spawner = nullptr;
};

TEST_F(LevelCompletePanelTest, HardRunWithSevenCoinsAndAFifteenCoinBarrelPaysFiftyTwoOnceAndAgainForAWatchedAd) {
    MakeLoadedAds();
    GameObject& panel = Finish(20.0f, 7);
    engine_->RunFrame();  // the barrels draw their rewards
    ChooseBarrel& chooser = *panel.GetComponentInChildren<ChooseBarrel>();
    chooser.coins[0] = 15;
    EXPECT_EQ(TextOf(panel, "CoinsCollected").text, "+7 Collected");
    EXPECT_EQ(TextOf(panel, "CoinsEarned").text, "+30");
    EXPECT_EQ(Balance(), 0) << "nothing is paid before a barrel is picked";

    ASSERT_TRUE(chooser.CallMethod("BarrelClicked", 0));
    engine_->RunFrames(4 * 60);
    BottomPanel& bottom = *panel.GetComponentInChildren<BottomPanel>();
    ASSERT_TRUE(bottom.Owner().ActiveSelf());
    EXPECT_EQ(TextOf(panel, "Barrels/Total").text, "52");
    EXPECT_EQ(Balance(), 52);
    EXPECT_TRUE(bottom.WatchAd->ActiveSelf());
    EXPECT_TRUE(bottom.Counter->ActiveSelf());
    engine_->RunFrames(60);
    EXPECT_EQ(Balance(), 52) << "paid once";

    ASSERT_TRUE(bottom.CallMethod("WatchAdForCoins"));
    EXPECT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Rewarded});
    EXPECT_FALSE(bottom.WatchAd->ActiveSelf()) << "one offer per panel";
    presenter.Reward();
    presenter.Close();
    EXPECT_TRUE(RunFramesUntil([] { return Balance() == 104; }));
    engine_->RunFrames(10);
    EXPECT_EQ(Balance(), 104);

    GameData::ResetForTests();  // read back from the save file
    EXPECT_EQ(Balance(), 104);
}

// --- the offer at payout

struct OfferCase {
    std::string name;
    std::optional<bool> adLoaded;  // none: no ad component in the scene
    bool offerShown;
    friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
};

class BottomPanelOfferTest : public BottomPanelTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BottomPanelOfferTest, PaysTheTotalAndKeepsTheOfferUnlessTheAdServiceHasNoAdLoaded) {
    const OfferCase& c = GetParam();
    if (c.adLoaded) {
        if (!*c.adLoaded) service.SetLoadDelay(10s);  // never loads within the test
        AdmobScript& ads = *c.adLoaded ? MakeLoadedAds() : MakeAds();
        ASSERT_EQ(ads.IsRewardedAdAvailable(), *c.adLoaded);
    }
    BottomPanel& bottom = ShowPayout(52);
    EXPECT_EQ(Balance(), 52);
    EXPECT_EQ(bottom.Admob.Get(), AdmobScript::Instance.Get());
    EXPECT_EQ(bottom.WatchAd->ActiveSelf(), c.offerShown);
    EXPECT_EQ(bottom.Counter->ActiveSelf(), c.offerShown);
}

INSTANTIATE_TEST_SUITE_P(Offers, BottomPanelOfferTest,
                         ::testing::Values(OfferCase{"RewardedAdLoaded", true, true},
                                           OfferCase{"NoRewardedAdLoaded", false, false},
                                           OfferCase{"NoAdService", std::nullopt, true}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

TEST_F(BottomPanelTest, WithoutAnAdServiceTheOfferOnlyTakesItselfAway) {
    BottomPanel& bottom = ShowPayout(52);
    engine::LogCapture log;
    ASSERT_TRUE(bottom.CallMethod("WatchAdForCoins"));
    engine_->RunFrames(5);
    EXPECT_FALSE(bottom.WatchAd->ActiveSelf());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(Balance(), 52);
}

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
    ASSERT_TRUE(RunFramesUntil([&] { return HeardAds("RewardedVideoCompleted") == 1; }));
    EXPECT_EQ(Balance(), 0);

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
    EXPECT_EQ(Balance(), 52);
}

}  // namespace
}  // namespace vexmoor
