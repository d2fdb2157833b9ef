#include "online/AdmobScript.h"

#include <mutex>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/debug/Log.h"
#include "engine/platform/Network.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "online/AdSettings.h"
#include "progress/GameData.h"

namespace vexmoor {

// The unit identifiers are not among the registered fields; the constructor fills them from
// AdSettings.
VEX_REGISTER(AdmobScript) {
    type.Field("RewardedVideoCompletedEvent", &AdmobScript::RewardedVideoCompletedEvent)
        .Field("AdCanceled", &AdmobScript::AdCanceled)
        .Field("AdLoadedStopMusic", &AdmobScript::AdLoadedStopMusic)
        .Method("ShowRewardedAd", &AdmobScript::ShowRewardedAd)
        .Method("ShowInterstitialAd", &AdmobScript::ShowInterstitialAd)
        .Method("CreateAndLoadRewardedAd", &AdmobScript::CreateAndLoadRewardedAd)
        .Method("RequestInterstitial", &AdmobScript::RequestInterstitial);
}

// Shared by the component and every callback it hands out, so the mutex and the target pointer
// outlive the component for as long as an ad still holds a callback.
struct AdmobScript::CallbackGate {
    explicit CallbackGate(AdmobScript* owner) : target(owner) {}
    std::mutex mutex;
    AdmobScript* target;  // none once the component is destroyed
};

// A callback for the ads that calls `handler` on this component while it exists.
template <class... Args>
auto AdmobScript::Through(void (AdmobScript::*handler)(Args...)) {
    // Captures the gate rather than the component, which may be gone by the time the ad reports.
    return [gate = gate_, handler](Args... args) {
        // Held while the handler runs, so destruction waits for it to finish. A handler must
        // therefore stay short and never destroy the component: the mutex is not recursive and
        // would be locked twice.
        const std::lock_guard lock(gate->mutex);
        if (gate->target != nullptr) (gate->target->*handler)(args...);
    };
}

AdmobScript::AdmobScript() : gate_(std::make_shared<CallbackGate>(this)) {
    const AdSettings& settings = AdSettings::Get();
    Rewarded_AD_ID_Android = settings.rewardedUnitId;
    Rewarded_AD_ID_Test = settings.rewardedTestUnitId;
    Interstitial_AD_ID_Android = settings.interstitialUnitId;
    Interstitial_AD_ID_Test = settings.interstitialTestUnitId;
}

// A copy gets a gate of its own; sharing the other's would send its reports to the wrong component
// and let either destructor cut off both.
AdmobScript::AdmobScript(const AdmobScript& other)
    : engine::Component(other),
      IsTesting(other.IsTesting),
      Rewarded_AD_ID_Android(other.Rewarded_AD_ID_Android),
      Rewarded_AD_ID_Test(other.Rewarded_AD_ID_Test),
      Interstitial_AD_ID_Android(other.Interstitial_AD_ID_Android),
      Interstitial_AD_ID_Test(other.Interstitial_AD_ID_Test),
      RewardedVideoCompletedEvent(other.RewardedVideoCompletedEvent),
      AdCanceled(other.AdCanceled),
      AdLoadedStopMusic(other.AdLoadedStopMusic),
      gate_(std::make_shared<CallbackGate>(this)) {}

AdmobScript::~AdmobScript() {
    const std::lock_guard lock(gate_->mutex);
    gate_->target = nullptr;
}

void AdmobScript::Awake() {
    // A duplicate returns here before it has requested any ads, leaving the first component's
    // untouched.
    if (Instance) {
        engine::GameObject::Destroy(Owner());
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(Owner());
    // Nothing waits for the service to be ready: ads can be requested at once.
    AdService::Current().Initialise([] {});
    CreateAndLoadRewardedAd();
    RequestInterstitial();
}

void AdmobScript::Update() {
    // A failed load is retried only once the device is online again, so an offline device does
    // not hammer the service.
    if (IsRewardedAdFailedToLoad && IsInternetConnectionUp()) {
        IsRewardedAdFailedToLoad = false;
        CreateAndLoadRewardedAd();
    }

    // A watched ad reports both the reward and the closing; together they mean only the reward.
    if (IsVideoWatched) {
        IsVideoWatched = false;
        IsVideoCanceled = false;
        RewardedVideoCompletedEvent->Raise();
        CreateAndLoadRewardedAd();
    } else if (IsVideoCanceled) {
        IsVideoCanceled = false;
        AdCanceled->Raise();
        CreateAndLoadRewardedAd();
    }

    if (IsInterstitialLoading) {
        IsInterstitialLoading = false;
        frozenBeforeInterstitial_ = engine::Time::TimeScale() == 0.0f;
        fixedDeltaBeforeInterstitial_ = engine::Time::FixedDeltaTime();
        engine::AudioListener::SetPause(true);
        engine::Time::SetTimeScale(0.0f);
        AdLoadedStopMusic->Raise();
    }

    if (IsInterstitialWatched) {
        IsInterstitialWatched = false;
        engine::AudioListener::SetPause(false);
        AdLoadedStopMusic->Raise();
        if (frozenBeforeInterstitial_) {
            // Normal speed over the finish freeze's short physics step would run the finished
            // world again, several steps a frame.
            engine::Time::SetFixedDeltaTime(fixedDeltaBeforeInterstitial_);
        } else {
            engine::Time::SetTimeScale(1.0f);
        }
        // The closed interstitial's request for its successor (see HandleOnIntAdClosed).
        RequestInterstitial();
    }
}

void AdmobScript::OnDestroy() {
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->target = nullptr;
    }
    // A duplicate destroyed by Awake also comes through here and must not clear the reference to
    // the live component.
    if (Instance == this) Instance = nullptr;
}

bool AdmobScript::IsRewardedAdAvailable() const {
    return rewardedAd != nullptr && rewardedAd->IsLoaded();
}

void AdmobScript::ShowRewardedAd() {
    if (IsRewardedAdAvailable()) rewardedAd->Show();
}

bool AdmobScript::IsInternetConnectionUp() const {
    return engine::Network::IsReachable();
}

void AdmobScript::ShowInterstitialAd() {
    if (interstitialAd == nullptr || !interstitialAd->IsLoaded()) {
        RequestInterstitial();
        return;
    }
    const std::optional<StatsData>& stats = GameData::GetInstance()._StatsData;
    if (!stats) engine::ThrowNullReference("GameData._StatsData");
    // The comparison is strict: a total of exactly 60 shows nothing, 60.5 shows the ad. Below the
    // limit the loaded ad is kept for a later call.
    if (stats->GetTotalPlayTime() > INTERSTITIAL_MIN_PLAY_SECONDS) {
        IsInterstitialLoading = true;
        interstitialAd->Show();
    }
}

void AdmobScript::CreateAndLoadRewardedAd() {
    // An ad is shown only once, so each showing needs a new object. Assigning it releases the
    // previous handle.
    rewardedAd = AdService::Current().CreateRewarded(IsTesting ? Rewarded_AD_ID_Test : Rewarded_AD_ID_Android);
    // The callbacks are set before Load, as the service may report from its own thread as soon as
    // loading starts.
    rewardedAd->OnAdLoaded(Through(&AdmobScript::HandleRewardedAdLoaded));
    rewardedAd->OnUserEarnedReward(Through(&AdmobScript::HandleUserEarnedReward));
    rewardedAd->OnAdClosed(Through(&AdmobScript::HandleRewardedAdClosed));
    rewardedAd->OnAdFailedToLoad(Through(&AdmobScript::HandleRewardedAdFailedToLoad));
    rewardedAd->Load();
}

void AdmobScript::RequestInterstitial() {
    // An ad that has been shown no longer counts as loaded, so the request made after closing
    // passes this check and replaces it.
    if (interstitialAd != nullptr && interstitialAd->IsLoaded()) return;
    interstitialAd =
        AdService::Current().CreateInterstitial(IsTesting ? Interstitial_AD_ID_Test : Interstitial_AD_ID_Android);
    interstitialAd->OnAdClosed(Through(&AdmobScript::HandleOnIntAdClosed));
    interstitialAd->Load();
}

void AdmobScript::HandleUserEarnedReward() {
    IsVideoWatched = true;
}

// Set on every closing, rewarded or not; Update tells the two apart by looking at IsVideoWatched
// first.
void AdmobScript::HandleRewardedAdClosed() {
    IsVideoCanceled = true;
}

void AdmobScript::HandleRewardedAdFailedToLoad(const std::string& error) {
    engine::Log::Warning("ADS", "Rewarded ad failed to load: " + error);
    IsRewardedAdFailedToLoad = true;
}

void AdmobScript::HandleOnIntAdClosed() {
    IsInterstitialWatched = true;
}

}  // namespace vexmoor
