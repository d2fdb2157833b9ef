// Shared set-up of the ad tests: the level-test engine and data folder, a house ads service with
// short delays installed as the current one, the network forced reachable, the ad component's
// three events with listeners that write down what they hear, and a presenter that keeps each ad
// up until the test reports for it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "engine/platform/Network.h"
#include "engine/scene/GameObject.h"
#include "online/AdPresenter.h"
#include "online/AdService.h"
#include "online/AdmobScript.h"
#include "online/HouseAdService.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::adtest {

using namespace std::chrono_literals;

// Writes down the events it hears and the thread each was heard on.
class AdEventLog : public engine::Component {
public:
    void Heard(std::string event) {
        heard.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

// Holds the shown ad until the test calls Reward or Close (from the main thread; the service still
// passes the reports on through its worker).
class ManualPresenter final : public AdPresenter {
public:
    void Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) override {
        formats.push_back(format);
        close_ = std::move(onClose);
        reward_ = std::move(onReward);
    }
    void Reward() {
        ASSERT_TRUE(reward_) << "no rewarded ad is up";
        reward_();
    }
    void Close() {
        ASSERT_TRUE(close_) << "no ad is up";
        close_();
    }
    std::vector<AdFormat> formats;  // one per ad presented

private:
    std::function<void()> close_;
    std::function<void()> reward_;
};

class AdTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::Network::SetReachabilityOverride(true);
        AdService::Install(&service);
        completed = &AddEvent("RewardedVideoCompleted");
        canceled = &AddEvent("AdCanceled");
        stopMusic = &AddEvent("AdLoadedStopMusic");
        engine::GameObject& object = engine::GameObject::Create("AdEvents");
        engine::GameObject::DontDestroyOnLoad(object);
        events = &object.AddComponent<AdEventLog>();
        for (const char* name : {"RewardedVideoCompleted", "AdCanceled", "AdLoadedStopMusic"}) {
            engine::GameObject& child = engine::GameObject::Create(std::string("Hears") + name);
            engine::GameObject::DontDestroyOnLoad(child);
            child.SetActive(false);
            auto& listener = child.AddComponent<GameEventListener>();
            listener.Event = &Asset<GameEvent>(std::string("Test/Ads/") + name);
            listener.Response.Add(*events, "Heard", std::string(name));
            child.SetActive(true);
        }
    }

    void TearDown() override {
        LevelTest::TearDown();  // the engine first: the ad component lets go of the service's ads
        AdService::Install(nullptr);
        engine::Network::SetReachabilityOverride(std::nullopt);
    }

    GameEvent& AddEvent(const std::string& name) {
        Assets().Add("Test/Ads/" + name, std::make_unique<GameEvent>());
        return Asset<GameEvent>("Test/Ads/" + name);
    }

    // An ad component on a root object of its own, wired to the three events.
    AdmobScript& MakeAds(std::string name = "Ads") {
        engine::GameObject& object = engine::GameObject::Create(std::move(name));
        object.SetActive(false);
        auto& ads = object.AddComponent<AdmobScript>();
        ads.RewardedVideoCompletedEvent = completed;
        ads.AdCanceled = canceled;
        ads.AdLoadedStopMusic = stopMusic;
        object.SetActive(true);
        return ads;
    }

    // An ad component whose first ads have both loaded.
    AdmobScript& MakeLoadedAds() {
        AdmobScript& ads = MakeAds();
        EXPECT_TRUE(RunFramesUntil([&] { return ads.IsRewardedAdAvailable() && ads.interstitialAd->IsLoaded(); }));
        return ads;
    }

    // Waits, without running frames, for a report of the service's worker (bounded).
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Runs frames until the condition holds (bounded by real time, since the worker runs on it).
    bool RunFramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_->RunFrame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Waits until the worker has delivered everything posted before this call: the service's
    // initialisation report comes after them in its queue.
    void DrainWorker() {
        auto done = std::make_shared<std::atomic<bool>>(false);
        service.Initialise([done] { *done = true; });
        ASSERT_TRUE(WaitFor([&] { return done->load(); }));
    }

    [[nodiscard]] long HeardAds(std::string_view event) const {
        return std::count(events->heard.begin(), events->heard.end(), event);
    }

    HouseAdService service{{.loadDelay = 10ms, .watchTime = 10ms, .rewardCountdown = 10ms}};
    GameEvent* completed = nullptr;
    GameEvent* canceled = nullptr;
    GameEvent* stopMusic = nullptr;
    AdEventLog* events = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace vexmoor::adtest
