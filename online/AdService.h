#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vexmoor {

class HouseAdService;

// One rewarded ad of an ads service: loaded, then shown once. What it reports comes through the
// callbacks, which the service may call on a thread of its own; set them before Load. An ad that
// is showing when its handle is destroyed still reports (its closing, its reward), as an ad on
// screen does not vanish with the game's reference to it.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void OnAdLoaded(std::function<void()> callback) = 0;
    virtual void OnUserEarnedReward(std::function<void()> callback) = 0;
    // The ad went away, with or without the reward.
    virtual void OnAdClosed(std::function<void()> callback) = 0;
    // `error` says why, for the log.
    virtual void OnAdFailedToLoad(std::function<void(const std::string& error)> callback) = 0;

    // Starts loading (a default request); ignored while loading or loaded. The outcome is
    // reported later, never from inside this call.
    virtual void Load() = 0;
    // True from the moment the ad can be shown until it is shown.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // Plays the ad full screen if it has loaded; otherwise does nothing. Main thread.
    virtual void Show() = 0;
};

// One interstitial ad: like RewardedAd, with no reward and the closing as its only report.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void OnAdClosed(std::function<void()> callback) = 0;

    virtual void Load() = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The advertising service as the game uses it: ads by ad unit identifier. The process has one
// current service, our own house ads unless another is installed. Main thread, except for the
// callbacks, which arrive on whatever thread the service chooses.
class AdService {
public:
    virtual ~AdService() = default;

    // Makes the service ready; `onComplete` follows later on the service's own terms (the game
    // does not wait for it: ads may be created and loaded at once).
    virtual void Initialise(std::function<void()> onComplete) = 0;
    [[nodiscard]] virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    [[nodiscard]] virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;

    // The current service: the installed one, else House().
    static AdService& Current();
    // The process's house ads service (created on first use, its worker stopped when the process
    // ends), for its owner, the program, to configure (HouseAdService::SetOnScreen).
    static HouseAdService& House();
    // Installs `service` as the current one (tests); nullptr goes back to the house service. The
    // caller keeps it alive while it is installed and while ads made by it are in use.
    static void Install(AdService* service);
};

}  // namespace vexmoor
