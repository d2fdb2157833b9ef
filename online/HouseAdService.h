#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "online/AdPresenter.h"
#include "online/AdService.h"

namespace vexmoor {

class AdCardPresenter;

struct HouseAdSettings {
    // How long a load takes before it reports.
    std::chrono::milliseconds loadDelay{1500};
    // The headless viewer: how long it watches an ad before closing it, and how long a rewarded ad
    // must play to earn its reward (a viewer that closes sooner earns nothing). The card on screen
    // uses the same countdown.
    std::chrono::milliseconds watchTime{5000};
    std::chrono::milliseconds rewardCountdown{5000};
    // Loads fail with "network unreachable" while engine::Network::IsReachable() is false, as a
    // served ad would.
    bool requireNetwork = true;
    // Shown ads go on screen as ad cards (a game with a window to draw them in); off, the headless
    // viewer watches them. Whoever owns the service says which: the service never asks how the
    // game runs.
    bool onScreen = false;
};

// Our own ads service: it serves house ads, full-screen cards that promote Vexmoor's themes and
// skins. It behaves like a network-backed service so that the game's ad code runs the way it
// would against one: a load completes after a delay, and every report (loaded, failed, reward,
// closed, initialised) is delivered on the service's worker thread, never on the caller's.
//
// Shown ads go to a presenter: the one set with SetPresenter, else the ad card when the settings
// put ads on screen, else a headless viewer that closes each ad after the watch time (on the
// worker thread).
//
// Loads can be made to fail, all or the next few, to exercise the game's retry path. The worker
// starts with the first request and is joined by Shutdown (or the destructor); reports still
// pending then are dropped.
class HouseAdService final : public AdService {
public:
    // Ad units that always serve a house ad, for builds that must not count impressions.
    static constexpr const char* TEST_REWARDED_UNIT = "house-test-rewarded";
    static constexpr const char* TEST_INTERSTITIAL_UNIT = "house-test-interstitial";

    explicit HouseAdService(HouseAdSettings settings = {});
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void Initialise(std::function<void()> onComplete) override;
    [[nodiscard]] std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    [[nodiscard]] std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

    // --- configuration; any thread, taking effect for loads and shows that start afterwards
    void SetLoadDelay(std::chrono::milliseconds delay);
    void SetWatchTime(std::chrono::milliseconds watchTime);
    void SetRewardCountdown(std::chrono::milliseconds countdown);
    // HouseAdSettings::onScreen.
    void SetOnScreen(bool onScreen);
    // Every load fails ("no fill") while set.
    void SetFailAllLoads(bool fail);
    // The next `count` loads to complete fail ("no fill"); counts add up.
    void FailNextLoads(int count);
    // nullptr: the built-in choice (the card when on screen, else the headless viewer). The
    // presenter must outlive the ads shown through it. Main thread.
    void SetPresenter(AdPresenter* presenter);

    // --- diagnostics; any thread
    [[nodiscard]] int LoadsStarted() const;
    [[nodiscard]] int AdsShown() const;
    // The thread the reports come on; a default id before the worker has started.
    [[nodiscard]] std::thread::id WorkerThreadId() const;

    // Stops and joins the worker; pending reports are dropped and later requests do nothing.
    // Not from a report callback.
    void Shutdown();

    struct Core;  // the worker and the settings, shared with the ads it made

private:
    // The presenter for the next shown ad.
    AdPresenter& ActivePresenter();

    std::shared_ptr<Core> core_;
    AdPresenter* presenter_ = nullptr;
    std::unique_ptr<AdPresenter> headless_;
    std::unique_ptr<AdCardPresenter> card_;  // made when first needed
};

}  // namespace vexmoor
