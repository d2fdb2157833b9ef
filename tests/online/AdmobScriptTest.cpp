#include "online/AdmobScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "online/AdSettings.h"
#include "progress/GameData.h"
#include "src/debug/LogCapture.h"
#include "support/AdTestSupport.h"

namespace vexmoor {
namespace {

using namespace std::chrono_literals;

// An ads service that writes down the units asked for and serves through the house service.
class UnitRecorder final : public AdService {
public:
    // Keeps only a reference, so the inner service must outlive the recorder.
    explicit UnitRecorder(AdService& inner) : inner_(inner) {}
    void Initialise(std::function<void()> onComplete) override { inner_.Initialise(std::move(onComplete)); }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override {
        // The kind goes in front of the unit, so one list shows the order of the requests and
        // which kind each was.
        units.push_back("rewarded " + unitId);
        return inner_.CreateRewarded(unitId);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        units.push_back("interstitial " + unitId);
        return inner_.CreateInterstitial(unitId);
    }
    std::vector<std::string> units;

private:
    AdService& inner_;
};

class AdmobScriptTest : public adtest::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        service.SetPresenter(&presenter);
    }

    // Puts the whole time in one counter and clears two others, so the sum equals seconds as long
    // as totalTimePlayedOthers is 0.
    void SetTotalPlayTime(float seconds) {
        StatsData& stats = *GameData::GetInstance()._StatsData;
        stats.totalTimePlayedNoob = seconds;
        stats.totalTimePlayedGood = 0.0f;
        stats.totalTimePlayedPro = 0.0f;
    }

    adtest::ManualPresenter presenter;
};

TEST_F(AdmobScriptTest, ReportsArriveOnTheWorkerAndAreActedOnInTheNextFrameOnTheMainThread) {
    AdmobScript& ads = MakeLoadedAds();
    // Taken once both first ads have loaded, so a later difference counts only the loads that the
    // test brings about.
    const int loads = service.LoadsStarted();
    ads.ShowRewardedAd();
    ASSERT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Rewarded});
    presenter.Reward();
    presenter.Close();

    // No frame runs while the reports come in: only the worker can set the flags.
    ASSERT_TRUE(WaitFor([&] { return ads.IsVideoWatched && ads.IsVideoCanceled; }));
    // The flags are set but nothing has been raised: the worker leaves the events to the main
    // thread.
    EXPECT_TRUE(events->heard.empty());
    EXPECT_EQ(service.LoadsStarted(), loads);

    engine_->RunFrame();
    // Both reports in one frame: the reward only.
    EXPECT_EQ(events->heard, std::vector<std::string>{"RewardedVideoCompleted"});
    EXPECT_EQ(events->threads, std::vector<std::thread::id>{mainThread});
    // Both flags are cleared although only the reward raised an event. A flag left set would raise
    // AdCanceled one frame later.
    EXPECT_FALSE(ads.IsVideoWatched);
    EXPECT_FALSE(ads.IsVideoCanceled);
    EXPECT_EQ(service.LoadsStarted(), loads + 1) << "the next rewarded ad is loading";
    EXPECT_FALSE(ads.IsRewardedAdAvailable());
    EXPECT_TRUE(RunFramesUntil([&] { return ads.IsRewardedAdAvailable(); }));
    // The frames run while waiting for the next ad brought no late AdCanceled.
    EXPECT_EQ(events->heard.size(), 1u);
}

TEST_F(AdmobScriptTest, AClosingInALaterFrameThanTheRewardRaisesAdCanceledTooAndLoadsAnotherAd) {
    AdmobScript& ads = MakeLoadedAds();
    const int loads = service.LoadsStarted();
    ads.ShowRewardedAd();
    presenter.Reward();
    // load() is needed here: the lambda would otherwise return the atomic itself, which cannot be
    // copied.
    ASSERT_TRUE(WaitFor([&] { return ads.IsVideoWatched.load(); }));
    engine_->RunFrame();
    EXPECT_EQ(events->heard, std::vector<std::string>{"RewardedVideoCompleted"});
    EXPECT_EQ(service.LoadsStarted(), loads + 1);

    presenter.Close();  // the replaced ad still reports its closing
    ASSERT_TRUE(WaitFor([&] { return ads.IsVideoCanceled.load(); }));
    engine_->RunFrame();
    EXPECT_EQ(events->heard, (std::vector<std::string>{"RewardedVideoCompleted", "AdCanceled"}));
    // One load for the reward and another for the closing, since they were handled in separate
    // frames.
    EXPECT_EQ(service.LoadsStarted(), loads + 2);
}

TEST_F(AdmobScriptTest, ARewardedAdClosedEarlyRaisesOnlyAdCanceled) {
    AdmobScript& ads = MakeLoadedAds();
    ads.ShowRewardedAd();
    presenter.Close();
    ASSERT_TRUE(WaitFor([&] { return ads.IsVideoCanceled.load(); }));
    engine_->RunFrame();
    EXPECT_EQ(events->heard, std::vector<std::string>{"AdCanceled"});
}

TEST_F(AdmobScriptTest, WithoutALoadedRewardedAdShowingDoesNothing) {
    // Set before MakeAds, because the component requests its ads as soon as its object becomes
    // active.
    service.SetLoadDelay(10s);  // never loads within the test
    AdmobScript& ads = MakeAds();
    EXPECT_FALSE(ads.IsRewardedAdAvailable());
    ads.ShowRewardedAd();
    engine_->RunFrames(2);
    EXPECT_TRUE(presenter.formats.empty());
    EXPECT_EQ(service.AdsShown(), 0);
}

TEST_F(AdmobScriptTest, TheHeadlessViewerPlaysARewardedAdThroughToTheReward) {
    service.SetPresenter(nullptr);  // the built-in viewer: no window in this engine
    AdmobScript& ads = MakeLoadedAds();
    ads.ShowRewardedAd();
    // No frame runs during this wait, so the reward and the closing are handled together in the
    // next one, and only the reward is raised.
    ASSERT_TRUE(WaitFor([&] { return ads.IsVideoWatched && ads.IsVideoCanceled; }));
    engine_->RunFrames(3);
    EXPECT_EQ(events->heard, std::vector<std::string>{"RewardedVideoCompleted"});
}

TEST_F(AdmobScriptTest, ALoadFailureIsRetriedOnlyWhileTheNetworkIsReachableOncePerFailure) {
    engine::LogCapture log;
    AdmobScript& ads = MakeLoadedAds();
    const int loads = service.LoadsStarted();

    // The order matters: offline first, then the planned failure, then the load that takes it. If
    // the network were up, the first frame would retry at once.
    engine::Network::SetReachabilityOverride(false);
    service.FailNextLoads(1);
    ads.CreateAndLoadRewardedAd();
    ASSERT_TRUE(WaitFor([&] { return ads.IsRewardedAdFailedToLoad.load(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ADS: Rewarded ad failed to load: no fill"));
    engine_->RunFrames(5);
    EXPECT_TRUE(ads.IsRewardedAdFailedToLoad) << "kept while offline";
    // Five frames passed and the only new load is the one asked for by hand.
    EXPECT_EQ(service.LoadsStarted(), loads + 1);
    EXPECT_FALSE(ads.IsInternetConnectionUp());

    engine::Network::SetReachabilityOverride(true);
    EXPECT_TRUE(ads.IsInternetConnectionUp());
    // Must come before the frame, because the retry started in that frame is the load meant to
    // fail.
    service.FailNextLoads(1);  // the retry fails too, and is retried once more
    engine_->RunFrame();
    // Cleared as the retry starts, so one failure leads to one retry and not to a new load in
    // every frame.
    EXPECT_FALSE(ads.IsRewardedAdFailedToLoad);
    EXPECT_EQ(service.LoadsStarted(), loads + 2);
    ASSERT_TRUE(RunFramesUntil([&] { return ads.IsRewardedAdAvailable(); }));
    // Counted from loads: the one by hand, the first retry, which fails, and the second retry,
    // which succeeds.
    EXPECT_EQ(service.LoadsStarted(), loads + 3);
    engine_->RunFrames(5);
    EXPECT_EQ(service.LoadsStarted(), loads + 3) << "a loaded ad is not reloaded";
    EXPECT_EQ(log.Count("ADS: Rewarded ad failed to load: no fill"), 2u);
    EXPECT_TRUE(events->heard.empty());
}

TEST_F(AdmobScriptTest, AnInterstitialNeedsMoreThanSixtySecondsOfPlay) {
    AdmobScript& ads = MakeLoadedAds();
    struct Case {
        float playTime;
        bool shown;
    };
    // In this order: the one not shown stays loaded for the next.
    for (const Case c : {Case{0.0f, false}, Case{60.0f, false}, Case{60.5f, true}}) {
        SCOPED_TRACE(c.playTime);
        SetTotalPlayTime(c.playTime);
        const int loads = service.LoadsStarted();
        ads.ShowInterstitialAd();
        // The presenter's list grows over the whole loop, yet only the last case adds to it, so
        // the sizes are 0, 0 and 1. Exactly 60 seconds is not enough.
        EXPECT_EQ(presenter.formats.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(ads.IsInterstitialLoading.load(), c.shown);
        EXPECT_EQ(service.LoadsStarted(), loads) << "a loaded interstitial is not requested again";
    }
}

TEST_F(AdmobScriptTest, TheGateCountsThePlayTimeOfEveryDifficulty) {
    AdmobScript& ads = MakeLoadedAds();
    StatsData& stats = *GameData::GetInstance()._StatsData;
    stats.totalTimePlayedNoob = 20.0f;
    stats.totalTimePlayedGood = 20.0f;
    stats.totalTimePlayedPro = 20.0f;
    // The three counters above add up to exactly 60, which the gate refuses. This half second
    // lifts the sum to 60.5, so the ad shows only if all four are counted.
    stats.totalTimePlayedOthers = 0.5f;
    ads.ShowInterstitialAd();
    EXPECT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Interstitial});
}

TEST_F(AdmobScriptTest, WithoutALoadedInterstitialShowingRequestsANewOneAndShowsNothing) {
    service.SetLoadDelay(10s);  // the first ads are still loading throughout
    AdmobScript& ads = MakeAds();
    // Well above the gate, so the missing ad is the only reason why nothing is shown.
    SetTotalPlayTime(120.0f);
    // Loads already started keep their 10 s delay. Only the request made by the call below gets
    // the short one.
    service.SetLoadDelay(10ms);

    const int loads = service.LoadsStarted();
    ads.ShowInterstitialAd();
    EXPECT_TRUE(presenter.formats.empty());
    EXPECT_FALSE(ads.IsInterstitialLoading);
    EXPECT_EQ(service.LoadsStarted(), loads + 1);
    ASSERT_TRUE(RunFramesUntil([&] { return ads.interstitialAd->IsLoaded(); }));
    // The earlier call only requested the ad and did not queue it for showing, so a second call is
    // needed.
    ads.ShowInterstitialAd();
    EXPECT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Interstitial});
}

TEST_F(AdmobScriptTest, AnInterstitialStopsTimeAndSoundUntilItClosesThenTimeRunsAtNormalSpeed) {
    // The music shows whether sound is really paused, as its playback time must then stand still.
    engine::AudioSource& music = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
    music.clip = &Clip("Music", 600.0f);
    music.Play();
    AdmobScript& ads = MakeLoadedAds();
    SetTotalPlayTime(61.0f);

    struct Case {
        const char* name;
        bool closedBeforeTheNextFrame;
    };
    for (const Case c : {Case{"stays up for a while", false}, Case{"closed before the next frame", true}}) {
        SCOPED_TRACE(c.name);
        events->heard.clear();
        // The second pass needs the interstitial that was requested at the end of the first.
        ASSERT_TRUE(RunFramesUntil([&] { return ads.interstitialAd->IsLoaded(); }));
        engine::Time::SetTimeScale(0.5f);  // slowed down before: normal speed after
        ads.ShowInterstitialAd();
        if (c.closedBeforeTheNextFrame) {
            // The ad opens and closes before any frame has run, so one frame has to handle both.
            // It raises the event twice, once for each, and must still leave the time running.
            presenter.Close();
            ASSERT_TRUE(WaitFor([&] { return ads.IsInterstitialWatched.load(); }));
            const int loads = service.LoadsStarted();
            engine_->RunFrame();
            EXPECT_EQ(events->heard, (std::vector<std::string>{"AdLoadedStopMusic", "AdLoadedStopMusic"}));
            EXPECT_EQ(service.LoadsStarted(), loads + 1) << "the next interstitial is requested";
        } else {
            engine_->RunFrame();
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
            EXPECT_TRUE(engine::AudioListener::IsPaused());
            EXPECT_EQ(events->heard, std::vector<std::string>{"AdLoadedStopMusic"});
            // Both clocks are read after the frame that stopped them. The ten frames that follow
            // must not move either one.
            const float playedAt = music.PlaybackTime();
            const float gameTime = engine::Time::GameTime();
            engine_->RunFrames(10);
            EXPECT_EQ(music.PlaybackTime(), playedAt);
            EXPECT_EQ(engine::Time::GameTime(), gameTime);
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

            presenter.Close();
            ASSERT_TRUE(WaitFor([&] { return ads.IsInterstitialWatched.load(); }));
            // Taken after the report and before the frame, so the extra load can only come from
            // the frame that handles the closing.
            const int loads = service.LoadsStarted();
            engine_->RunFrame();
            EXPECT_EQ(events->heard, (std::vector<std::string>{"AdLoadedStopMusic", "AdLoadedStopMusic"}));
            EXPECT_EQ(service.LoadsStarted(), loads + 1) << "the next interstitial is requested";
        }
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(engine::AudioListener::IsPaused());
        // The flags alone do not prove that sound is back, so the music has to move on as well.
        const float playedAt = music.PlaybackTime();
        engine_->RunFrames(3);
        EXPECT_GT(music.PlaybackTime(), playedAt);
    }
}

// Over a frozen game (the finish freeze behind the level-complete panel) the interstitial leaves
// it frozen, with the physics step the freeze left: normal speed would set the finished world
// moving again at several steps a frame.
TEST_F(AdmobScriptTest, AnInterstitialOverAFrozenGameLeavesItFrozen) {
    AdmobScript& ads = MakeLoadedAds();
    SetTotalPlayTime(61.0f);
    ASSERT_TRUE(RunFramesUntil([&] { return ads.interstitialAd->IsLoaded(); }));
    engine::Time::SetTimeScale(0.0f);
    engine::Time::SetFixedDeltaTime(0.004f);

    ads.ShowInterstitialAd();
    engine_->RunFrame();
    ASSERT_TRUE(engine::AudioListener::IsPaused());
    presenter.Close();
    ASSERT_TRUE(WaitFor([&] { return ads.IsInterstitialWatched.load(); }));
    engine_->RunFrame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.004f);
    EXPECT_FALSE(engine::AudioListener::IsPaused()) << "the sound comes back all the same";
    const float gameTime = engine::Time::GameTime();
    engine_->RunFrames(5);
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
}

TEST_F(AdmobScriptTest, ASecondAdComponentDestroysItselfAndTheFirstOutlivesSceneLoads) {
    AdmobScript& first = MakeLoadedAds();
    const engine::Ref<AdmobScript> kept(&first);
    ASSERT_EQ(AdmobScript::Instance, &first);

    engine_->Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    engine_->RunFrame();
    ASSERT_TRUE(kept.IsSet());
    EXPECT_EQ(AdmobScript::Instance, &first);

    // A later scene that holds an ad component of its own.
    std::filesystem::create_directories(root_);
    const std::filesystem::path scene = root_ / "SceneWithAds.json";
    std::ofstream(scene) << R"({"objects": [{"name": "SceneAds", "components": [{"type": "AdmobScript", "fields": {
        "RewardedVideoCompletedEvent": {"$asset": "Test/Ads/RewardedVideoCompleted"},
        "AdCanceled": {"$asset": "Test/Ads/AdCanceled"},
        "AdLoadedStopMusic": {"$asset": "Test/Ads/AdLoadedStopMusic"}}}]}]})";
    const int loads = service.LoadsStarted();
    const std::vector<engine::GameObject*> roots = engine_->Scenes().Instantiate(scene);
    ASSERT_EQ(roots.size(), 1u);
    const engine::Ref<engine::GameObject> second(roots.front());
    ASSERT_NE(roots.front()->GetComponent<AdmobScript>(), nullptr);
    engine_->RunFrame();
    EXPECT_FALSE(second.IsSet());
    EXPECT_EQ(AdmobScript::Instance, &first);
    EXPECT_EQ(service.LoadsStarted(), loads) << "the second asked for no ads";

    engine_->Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    engine_->RunFrame();
    ASSERT_TRUE(kept.IsSet());
    first.ShowRewardedAd();
    presenter.Reward();
    presenter.Close();
    EXPECT_TRUE(RunFramesUntil([&] { return HeardAds("RewardedVideoCompleted") == 1; }));
    EXPECT_EQ(events->heard, std::vector<std::string>{"RewardedVideoCompleted"});
}

TEST_F(AdmobScriptTest, ReportsForAComponentThatIsGoneReachNothing) {
    AdmobScript& ads = MakeLoadedAds();
    ads.ShowRewardedAd();
    // Destroyed while its ad is still up, so the reports below come for a component that no longer
    // exists.
    engine::GameObject::Destroy(ads.Owner());
    engine_->RunFrame();
    EXPECT_FALSE(AdmobScript::Instance.IsSet());
    presenter.Reward();
    presenter.Close();
    // Makes sure that both reports have been delivered. Without it the empty log could merely mean
    // that they were still on their way.
    DrainWorker();
    engine_->RunFrames(2);
    EXPECT_TRUE(events->heard.empty());
}

TEST_F(AdmobScriptTest, TheUnitsComeFromTheAdSettingsAndTestingUsesTheTestUnits) {
    UnitRecorder recorder(service);
    // Installed before MakeAds, so that the component's first requests pass through the recorder.
    AdService::Install(&recorder);
    const AdSettings& settings = AdSettings::Get();
    ASSERT_EQ(settings.ResourcePath(), AdSettings::RESOURCE_PATH) << "the game's settings asset";

    AdmobScript& ads = MakeAds();
    EXPECT_FALSE(ads.IsTesting);
    EXPECT_EQ(recorder.units, (std::vector<std::string>{"rewarded " + settings.rewardedUnitId,
                                                        "interstitial " + settings.interstitialUnitId}));
    recorder.units.clear();
    ads.IsTesting = true;
    ads.CreateAndLoadRewardedAd();
    // Drops the current ad, so RequestInterstitial starts with none and has to create one with the
    // test unit.
    ads.interstitialAd.reset();
    ads.RequestInterstitial();
    EXPECT_EQ(recorder.units, (std::vector<std::string>{"rewarded " + settings.rewardedTestUnitId,
                                                        "interstitial " + settings.interstitialTestUnitId}));
    // If the game's units and the test units were equal, the comparisons above could not tell
    // which had been used.
    EXPECT_NE(settings.rewardedUnitId, settings.rewardedTestUnitId);
    EXPECT_NE(settings.interstitialUnitId, settings.interstitialTestUnitId);
    // The recorder is a local of this test, so the service goes back in its place before it is
    // destroyed. TearDown runs only after that.
    AdService::Install(&service);
}

}  // namespace
}  // namespace vexmoor
