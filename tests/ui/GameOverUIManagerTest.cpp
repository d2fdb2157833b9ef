#include "ui/GameOverUIManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/platform/Network.h"
#include "progress/GameData.h"
#include "support/AdTestSupport.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using hudtest::CHECKPOINT;

// The exact label shown when the next continue costs an ad, line break included.
constexpr const char* WATCH_AD = "Continue\nWatch Ad";
constexpr const char* NO_CONNECTION = "Check your internet connection.";

// How the ad component stands when the free continues have run out.
enum class Ads {
    None,    // no ad component in the process
    NoFill,  // the component is there, but every load fails
    Loaded,  // a rewarded ad has loaded
};

// A level run with the HUD on top of the ad tests' service, whose rewarded ads stay up until the
// test rewards or closes them.
class GameOverUIManagerTest : public hudtest::HudFixture<adtest::AdTest> {
protected:
    // The base set-up goes first, and then the ad service is given the presenter that the test
    // controls.
    void SetUp() override {
        HudFixture::SetUp();
        service.SetPresenter(&presenter);
    }

    // The ad component as the panel will find it when it first comes up, its reward event being
    // the one the panel's listener hears.
    void PrepareAds(Ads ads) {
        if (ads == Ads::None) return;
        // Loads are made to fail before the component is created, so that even its first load
        // finds no ad.
        if (ads == Ads::NoFill) service.SetFailAllLoads(true);
        AdmobScript& component = ads == Ads::Loaded ? MakeLoadedAds() : MakeAds();
        // Connects the component to the event the panel listens for. Without this a watched ad
        // would be rewarded but the panel would not hear of it.
        component.RewardedVideoCompletedEvent = &Event("RewardedVideoCompleted");
    }

    // Up to the first checkpoint of a running level.
    void RunPastCheckpoint(Ads ads = Ads::None) {
        // The ad component is set up before the HUD, so it is already there when the panel first
        // comes up.
        PrepareAds(ads);
        MakeRun();
        BuildHud();
        PublishSpawnPoint();
        StartRun();
        PassCheckpoint();
    }

    // The player is back at the checkpoint and starts again; the restored level's checkpoint,
    // which the player spawns in, is passed once more.
    void RunAgain() {
        // One frame lets the continue put the player back. The position is checked first, so a
        // failed respawn shows here and not in a later loss.
        engine_->RunFrame();
        ASSERT_EQ(manager_->currentPlayer->GetTransform().Position(), CHECKPOINT);
        StartRun();
        PassCheckpoint();
    }

    [[nodiscard]] bool PanelShown() const { return hud_.panel->ActiveSelf(); }
    // Needs both the spawning status and the checkpoint flag, as the status alone would not say
    // where the player is to appear.
    [[nodiscard]] bool ContinuedFromCheckpoint() const {
        return manager_->getGameStatus() == GameStatus::GameSpawning && manager_->_ContinueFromCheckpointPressed;
    }
    // The text alone is not enough, since the toast must also be enabled to be seen.
    [[nodiscard]] bool ToastShows(const std::string& text) const {
        return hud_.toast->Enabled() && hud_.toast->text == text;
    }

    adtest::ManualPresenter presenter;
};

// --- which layout

TEST_F(GameOverUIManagerTest, BeforeAnyCheckpointOnlyARestartIsOfferedWhateverContinuesAreLeft) {
    // Each pass loses without having reached a checkpoint, then restarts through the HUD and
    // publishes the spawn point again, so that the next StartRun has a level to begin.
    MakeRun();
    BuildHud();
    PublishSpawnPoint();
    for (int count : {3, 1, 0}) {
        SCOPED_TRACE(count);
        StartRun();
        hud_.gameOver->ContinueCount = count;
        hud_.checkpointLayout->SetActive(true);  // as a run with a checkpoint left it
        Lose();
        ASSERT_TRUE(PanelShown());
        EXPECT_TRUE(hud_.restartLayout->ActiveSelf());
        EXPECT_FALSE(hud_.checkpointLayout->ActiveSelf());
        EXPECT_EQ(hud_.continueText->text, "Continue");
        // Not even an empty count on a working network refills it: the layout decides first.
        EXPECT_EQ(hud_.gameOver->ContinueCount, count);

        hud_.ui->RestartLevelButton();
        PublishSpawnPoint();
    }
}

// The situation at the fourth loss: whether there is a network, how the ads stand, and the label
// and count the panel should then show.
struct FourthLossCase {
    std::string name;
    bool network;
    Ads ads;
    const char* text;
    int countShown;
    friend void PrintTo(const FourthLossCase& c, std::ostream* os) { *os << c.name; }
};

class GameOverFourthLossTest : public GameOverUIManagerTest, public ::testing::WithParamInterface<FourthLossCase> {};

TEST_P(GameOverFourthLossTest, ThreeFreeContinuesCountDownThenAnAdOrAFreshThree) {
    const FourthLossCase& c = GetParam();
    RunPastCheckpoint(c.ads);
    for (int left = 3; left >= 1; --left) {
        SCOPED_TRACE(left);
        Lose();
        ASSERT_TRUE(PanelShown());
        EXPECT_TRUE(hud_.checkpointLayout->ActiveSelf());
        EXPECT_FALSE(hud_.restartLayout->ActiveSelf());
        EXPECT_EQ(hud_.continueText->text, "Continue(" + std::to_string(left) + ")");
        EXPECT_FALSE(hud_.coinsContinue->ActiveSelf()) << "no coins asked while a free continue is left";

        hud_.gameOver->ContinueButtonPressed();
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(ContinuedFromCheckpoint());
        EXPECT_EQ(hud_.gameOver->ContinueCount, left - 1);
        RunAgain();
    }

    engine::Network::SetReachabilityOverride(c.network);
    Lose();
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(hud_.checkpointLayout->ActiveSelf());
    EXPECT_EQ(hud_.continueText->text, c.text);
    EXPECT_EQ(hud_.gameOver->ContinueCount, c.countShown);
    EXPECT_EQ(hud_.coinsContinue->ActiveSelf(), c.countShown == 0) << "coins pay beside the ad";
}

// The count is refilled to 3 only when there is a network but no ad to show, either for lack of
// fill or for lack of a component. Offline, the panel offers the ad with a count of 0 whatever the
// ads are like, so going offline does not bring fresh continues.
INSTANTIATE_TEST_SUITE_P(Situations, GameOverFourthLossTest,
                         ::testing::Values(FourthLossCase{"OnlineWithAdLoaded", true, Ads::Loaded, WATCH_AD, 0},
                                           FourthLossCase{"OnlineWithoutFill", true, Ads::NoFill, "Continue(3)", 3},
                                           FourthLossCase{"OnlineWithoutAdComponent", true, Ads::None, "Continue(3)",
                                                          3},
                                           FourthLossCase{"OfflineWithAdLoaded", false, Ads::Loaded, WATCH_AD, 0},
                                           FourthLossCase{"OfflineWithoutFill", false, Ads::NoFill, WATCH_AD, 0},
                                           FourthLossCase{"OfflineWithoutAdComponent", false, Ads::None, WATCH_AD, 0}),
                         [](const ::testing::TestParamInfo<FourthLossCase>& info) { return info.param.name; });

// The label knows the counts 0 to 3. For 4 and -1 it keeps its last text, so a wrong count leaves
// an old number on show.
TEST_F(GameOverUIManagerTest, ACountOutsideZeroToThreeLeavesTheLabelAsItWas) {
    RunPastCheckpoint();
    Lose();
    ASSERT_EQ(hud_.continueText->text, "Continue(3)");
    for (int count : {4, -1}) {
        hud_.gameOver->ContinueCount = count;
        hud_.gameOver->SetContinueButtonText();
        EXPECT_EQ(hud_.continueText->text, "Continue(3)") << count;
    }
}

// --- pressing continue with no free continue left

class GameOverOutOfContinuesTest : public GameOverUIManagerTest {
protected:
    // The panel up after a loss with no free continue left.
    void LoseWithoutFreeContinues(bool network) {
        // Spends one free continue for real, then sets the count to 0 in place of two more losses.
        // The network is set before the second loss, which is when the panel looks at it.
        Lose();
        hud_.gameOver->ContinueButtonPressed();  // the first free continue
        RunAgain();
        hud_.gameOver->ContinueCount = 0;
        engine::Network::SetReachabilityOverride(network);
        Lose();
        ASSERT_TRUE(PanelShown());
        // Holds when there is no network or when an ad has loaded. Online without an ad, the panel
        // would refill the count and show Continue(3), so that combination cannot be set up here.
        ASSERT_EQ(hud_.continueText->text, WATCH_AD);
    }
};

// A loaded ad is used on purpose, to show that the missing network alone stops it. The press
// changes neither the count nor the game's status, so the player can try again.
TEST_F(GameOverOutOfContinuesTest, OfflineTheToastAsksForAConnectionAndThePanelStays) {
    RunPastCheckpoint(Ads::Loaded);
    LoseWithoutFreeContinues(false);
    hud_.gameOver->ContinueButtonPressed();
    EXPECT_TRUE(ToastShows(NO_CONNECTION));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameLost);
    EXPECT_EQ(hud_.gameOver->ContinueCount, 0);
    EXPECT_TRUE(presenter.formats.empty()) << "no ad without a network, even a loaded one";
}

TEST_F(GameOverOutOfContinuesTest, AWatchedAdGivesThreeContinuesAndContinuesOnlyOnceRewarded) {
    RunPastCheckpoint(Ads::Loaded);
    LoseWithoutFreeContinues(true);
    hud_.gameOver->ContinueButtonPressed();
    // The list of formats records the ads put on screen, so one rewarded entry means exactly one
    // ad was shown.
    ASSERT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Rewarded});
    engine_->RunFrames(3);
    EXPECT_TRUE(PanelShown()) << "the panel waits for the reward";
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameLost);

    // The reward comes first and the closing second, and the outcome is awaited over several
    // frames because it need not arrive within the call.
    presenter.Reward();
    presenter.Close();
    ASSERT_TRUE(RunFramesUntil([&] { return !PanelShown(); }));
    EXPECT_TRUE(ContinuedFromCheckpoint());
    // The reward sets the count to 3 and the continue it pays for is not taken off, so three free
    // ones remain.
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3);
    RunAgain();
}

TEST_F(GameOverOutOfContinuesTest, AnAdClosedWithoutTheRewardLeavesThePanelAsItWas) {
    RunPastCheckpoint(Ads::Loaded);
    LoseWithoutFreeContinues(true);
    hud_.gameOver->ContinueButtonPressed();
    presenter.Close();
    // Waits for the cancel event, so the checks below look at the panel after the closing has been
    // handled and not before. The further frame gives the panel a chance to react wrongly.
    ASSERT_TRUE(RunFramesUntil([&] { return HeardAds("AdCanceled") == 1; }));
    engine_->RunFrame();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameLost);
    EXPECT_EQ(hud_.gameOver->ContinueCount, 0);
    EXPECT_EQ(hud_.continueText->text, WATCH_AD);
}

TEST_F(GameOverOutOfContinuesTest, BackOnlineWithNoAdToShowTheFreeContinuesComeBack) {
    RunPastCheckpoint(Ads::NoFill);
    // This order matters, since coming up online without an ad would have refilled the count at
    // once. Here the decision falls to the button press, which must look at the network again.
    LoseWithoutFreeContinues(false);  // offline when the panel came up: it offers the ad
    engine::Network::SetReachabilityOverride(true);
    hud_.gameOver->ContinueButtonPressed();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ContinuedFromCheckpoint());
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3) << "refilled, and this continue is not counted";
    EXPECT_TRUE(presenter.formats.empty());
    EXPECT_FALSE(hud_.toast->Enabled());
}

// The same event is raised twice, once with the panel hidden and once with it shown. Hidden, it
// must change nothing, or a reward meant for another panel would refill the continues and throw a
// running level back to its checkpoint.
TEST_F(GameOverUIManagerTest, TheRewardIsHeardOnlyWhileThePanelIsShown) {
    RunPastCheckpoint();
    Lose();
    hud_.gameOver->ContinueButtonPressed();
    RunAgain();
    ASSERT_EQ(hud_.gameOver->ContinueCount, 2);

    // A reward earned elsewhere (the level-complete panel's double) while the run goes on.
    Event("RewardedVideoCompleted").Raise();
    EXPECT_EQ(hud_.gameOver->ContinueCount, 2);
    EXPECT_EQ(manager_->getGameStatus(), GameStatus::GameRunning);

    Lose();
    // The event alone is enough to continue, without an ad or a button press. The count goes from
    // 2 to a full 3 and does not grow by three.
    Event("RewardedVideoCompleted").Raise();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ContinuedFromCheckpoint());
    EXPECT_EQ(hud_.gameOver->ContinueCount, 3);
}

// --- paying the continue with coins

struct CoinsCase {
    int count;  // free continues left
    int coins;
    bool pays;
    bool toast;  // "Not Enough Coins!"
    friend void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.count << " left, " << c.coins << " coins"; }
};

class GameOverCoinsTest : public GameOverUIManagerTest, public ::testing::WithParamInterface<CoinsCase> {};

TEST_P(GameOverCoinsTest, ACoinContinueCostsItsPriceOnceNoFreeOneIsLeft) {
    const CoinsCase& c = GetParam();
    RunPastCheckpoint();
    GameData::GetInstance()._Coins(c.coins);
    Lose();
    hud_.gameOver->ContinueCount = c.count;
    const hudtest::SaveCounter saves;

    hud_.gameOver->ContinueUseCoins();
    EXPECT_EQ(GameData::GetInstance()._Coins(), c.pays ? c.coins - Helpers::CONTINUE_COST : c.coins);
    EXPECT_EQ(saves.SavesSince(), c.pays ? 1 : 0);
    EXPECT_EQ(PanelShown(), !c.pays);
    EXPECT_EQ(ContinuedFromCheckpoint(), c.pays);
    EXPECT_EQ(ToastShows("Not Enough Coins!"), c.toast);
    EXPECT_EQ(hud_.gameOver->ContinueCount, c.count) << "paying with coins uses no free continue";
}

constexpr int PRICE = Helpers::CONTINUE_COST;
INSTANTIATE_TEST_SUITE_P(Balances, GameOverCoinsTest,
                         ::testing::Values(CoinsCase{0, PRICE, true, false}, CoinsCase{0, PRICE + 150, true, false},
                                           CoinsCase{0, PRICE - 1, false, true}, CoinsCase{0, 0, false, true},
                                           // A free continue is there: coins are not taken for one.
                                           CoinsCase{1, 5 * PRICE, false, false},
                                           CoinsCase{3, 5 * PRICE, false, false}),
                         [](const ::testing::TestParamInfo<CoinsCase>& info) {
                             return std::to_string(info.param.count) + "Left" + std::to_string(info.param.coins) +
                                    "Coins";
                         });

}  // namespace
}  // namespace vexmoor
