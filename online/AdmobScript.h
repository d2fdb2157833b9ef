#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/GameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "online/AdService.h"

namespace vexmoor {

// The game's one ad component: keeps a rewarded ad and an interstitial loaded, shows them when
// the screens ask, and turns what the ads report into the game's reactions: the reward event,
// the cancel event, and pausing game time and sound around an interstitial.
//
// The ads service reports on a thread of its own. Its callbacks therefore only set the flags
// below, which are atomic so that the worker's writes and the main thread's reads and clears are
// well defined; every reaction (events, reloads, time scale, audio) happens in the next Update,
// on the main thread. Nothing else is shared with the service's thread.
//
// Created with the first scene that holds it and kept across scene loads; any later one destroys
// itself. Reached through Instance.
class AdmobScript : public engine::Component {
public:
    // The live ad component; none before the first is created or once it is gone.
    static inline engine::Ref<AdmobScript> Instance;

    // The unit identifiers come from the ad settings asset (AdSettings).
    AdmobScript();
    // Copies the designer-set references and the unit identifiers; a copy has no ads of its own
    // and no pending reports.
    AdmobScript(const AdmobScript& other);
    ~AdmobScript() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- for the offering screens
    // Whether the current rewarded ad has finished loading.
    [[nodiscard]] bool IsRewardedAdAvailable() const;
    // Shows the rewarded ad if it has loaded; otherwise does nothing.
    void ShowRewardedAd();
    // Whether the device reports any network reachability.
    [[nodiscard]] bool IsInternetConnectionUp() const;
    // Shows the interstitial if one has loaded and the player has played more than
    // INTERSTITIAL_MIN_PLAY_SECONDS in all; without a loaded one, requests the next and shows nothing.
    void ShowInterstitialAd();

    // A new rewarded ad for the rewarded unit, replacing the current one, loading.
    void CreateAndLoadRewardedAd();
    // A new interstitial for the interstitial unit, loading, unless the current one has loaded.
    void RequestInterstitial();

    // --- ad callbacks; any thread, only setting flags
    void HandleRewardedAdLoaded() {}
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    // Writes the reason to the log too.
    void HandleRewardedAdFailedToLoad(const std::string& error);
    // The next interstitial is requested by the Update that resumes the game, on the main thread:
    // making it here would hand the interstitial handle to two threads.
    void HandleOnIntAdClosed();

    static constexpr float INTERSTITIAL_MIN_PLAY_SECONDS = 60.0f;

    // --- settings
    bool IsTesting = false;  // true: the service's test units instead of the game's own
    std::string Rewarded_AD_ID_Android;
    std::string Rewarded_AD_ID_Test;
    std::string Interstitial_AD_ID_Android;
    std::string Interstitial_AD_ID_Test;

    // --- the current ads (one of each at a time); none until Awake
    std::unique_ptr<RewardedAd> rewardedAd;
    std::unique_ptr<InterstitialAd> interstitialAd;

    // --- designer-set
    engine::Ref<GameEvent> RewardedVideoCompletedEvent;  // a rewarded ad earned its reward
    engine::Ref<GameEvent> AdCanceled;                   // a rewarded ad closed without a reward
    engine::Ref<GameEvent> AdLoadedStopMusic;            // an interstitial started, and again when it closed

    // --- reports waiting for the next Update; each written by one callback, cleared by Update
    std::atomic<bool> IsVideoWatched{false};            // reward earned
    std::atomic<bool> IsVideoCanceled{false};           // rewarded ad closed
    std::atomic<bool> IsRewardedAdFailedToLoad{false};  // reload pending
    std::atomic<bool> IsInterstitialLoading{false};     // set by ShowInterstitialAd: pause pending
    std::atomic<bool> IsInterstitialWatched{false};     // interstitial closed: resume pending

private:
    // Between the ads' callbacks and this component: cleared at destruction, after which no
    // callback reaches it (one running on the service's thread is waited for).
    struct CallbackGate;
    template <class... Args>
    auto Through(void (AdmobScript::*handler)(Args...));

    std::shared_ptr<CallbackGate> gate_;
    // What the shown interstitial stopped: a game already frozen (the finish freeze behind the
    // level-complete panel, the pause menu) stays frozen after it, with its physics step; anything
    // else runs at normal speed after it.
    bool frozenBeforeInterstitial_ = false;
    float fixedDeltaBeforeInterstitial_ = 0.02f;
};

}  // namespace vexmoor
