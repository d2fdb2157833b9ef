/*
 * Runs a house ad service against short real delays and checks what its ads report, in which order
 * and on which thread. Reports arrive on the service's worker thread, so the tests collect them
 * under a lock and poll for them with a time limit. Presenting happens on the caller's thread: a
 * held presenter stores the callbacks it is given, and the test then plays the viewer by calling
 * them. To show that something was not reported, a test first sends a marker through the same
 * worker, or sleeps past the delay.
 */
#include "online/HouseAdService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Network.h"
#include "online/AdPresenter.h"

namespace {

using namespace std::chrono_literals;
using vexmoor::AdFormat;
using vexmoor::AdPresenter;
using vexmoor::HouseAdService;

// What one ad reported, in order, with the thread of each report. Filled on the worker thread.
struct Reports {
    // Text and thread id go in under one lock, so both vectors keep the same length and one index
    // means the same report in each.
    void Note(std::string what) {
        const std::lock_guard lock(mutex);
        entries.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the test can compare it while the worker may still be adding reports.
    std::vector<std::string> Entries() {
        const std::lock_guard lock(mutex);
        return entries;
    }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard lock(mutex);
        return threads;
    }
    std::size_t Count() {
        const std::lock_guard lock(mutex);
        return entries.size();
    }

    // Guards both vectors. It also makes the struct impossible to copy, which is why the ad
    // callbacks hold a reference to it.
    std::mutex mutex;
    std::vector<std::string> entries;
    std::vector<std::thread::id> threads;
};

// Polls on the calling thread, so a condition must itself be safe against the worker, through a
// lock or an atomic. The condition is tried before the deadline is looked at: one that already
// holds succeeds at once, whatever the limit.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Keeps the ad up until the test reports for it; remembers the thread it was asked on.
class HeldPresenter final : public AdPresenter {
public:
    // Only stores the callbacks, so nothing is reported until the test calls them. A second
    // Present replaces the callbacks of the first but adds to the list of formats.
    void Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) override {
        formats.push_back(format);
        thread = std::this_thread::get_id();
        close = std::move(onClose);
        reward = std::move(onReward);
    }
    std::vector<AdFormat> formats;
    std::thread::id thread;
    std::function<void()> close;
    std::function<void()> reward;
};

class HouseAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Network::SetReachabilityOverride(true); }
    // The service stops before the override is lifted, so the reachability set for the test holds
    // until then. The override is set through a static call and would otherwise carry over into
    // the next test.
    void TearDown() override {
        service.Shutdown();
        engine::Network::SetReachabilityOverride(std::nullopt);
    }

    // A rewarded ad whose every report goes to `reports`.
    std::unique_ptr<vexmoor::RewardedAd> Rewarded(Reports& reports, const std::string& unit = "unit") {
        // The callbacks are set before any Load, so no report can be missed. They refer to
        // `reports`, which must therefore outlive the deliveries. A failure is stored with a
        // prefix: "no fill" becomes "failed: no fill", the form used in the tables below.
        auto ad = service.CreateRewarded(unit);
        ad->OnAdLoaded([&reports] { reports.Note("loaded"); });
        ad->OnUserEarnedReward([&reports] { reports.Note("reward"); });
        ad->OnAdClosed([&reports] { reports.Note("closed"); });
        ad->OnAdFailedToLoad([&reports](const std::string& error) { reports.Note("failed: " + error); });
        return ad;
    }

    // Loads `ad` and waits for its report.
    template <class Ad>
    void LoadAndWait(Ad& ad, Reports& reports) {
        // Counted before Load, because the worker may report before the wait begins. One more
        // entry ends the wait, whether the load succeeded or failed.
        const std::size_t before = reports.Count();
        ad.Load();
        ASSERT_TRUE(WaitFor([&] { return reports.Count() > before; }));
    }

    // Waits until the worker has delivered what was posted for now.
    void Drain() {
        // The flag is shared with the callback, so it stays valid even if the wait times out and
        // the callback runs later. The marker passes through the same worker as the reports; once
        // it has run, those posted ahead of it are done.
        auto done = std::make_shared<std::atomic<bool>>(false);
        service.Initialise([done] { *done = true; });
        ASSERT_TRUE(WaitFor([&] { return done->load(); }));
    }

    HouseAdService service{{.loadDelay = 10ms, .watchTime = 10ms, .rewardCountdown = 10ms}};
};

TEST_F(HouseAdServiceTest, ALoadReportsLaterOnTheWorkerThread) {
    // Longer than the fixture's 10 ms, which leaves time to see that nothing is reported right
    // after Load.
    service.SetLoadDelay(40ms);
    Reports reports;
    auto ad = Rewarded(reports);
    // Taken before Load, so the measured time cannot come out shorter than the delay.
    const auto started = std::chrono::steady_clock::now();
    ad->Load();
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(reports.Count(), 0u) << "never from inside Load";
    ad->Load();  // ignored while loading
    ASSERT_TRUE(WaitFor([&] { return reports.Count() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 40ms);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(reports.Entries(), std::vector<std::string>{"loaded"});
    const std::thread::id worker = reports.Threads().front();
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(worker, service.WorkerThreadId());
    EXPECT_EQ(service.LoadsStarted(), 1);

    // A default thread id belongs to no thread, so it serves as the "not run yet" value in the
    // wait below.
    auto initialised = std::make_shared<std::atomic<std::thread::id>>();
    service.Initialise([initialised] { *initialised = std::this_thread::get_id(); });
    ASSERT_TRUE(WaitFor([&] { return initialised->load() != std::thread::id(); }));
    EXPECT_EQ(initialised->load(), worker);
}

TEST_F(HouseAdServiceTest, LoadsFailAsConfiguredAndWithoutNetwork) {
    // One row of the table: how the service is set up, and what the loads of a single handle then
    // report.
    struct Case {
        const char* name;
        std::function<void(HouseAdService&)> configure;
        std::optional<bool> reachable;
        std::string unit;
        std::vector<std::string> outcomes;  // of consecutive loads of one ad
    };
    const std::vector<Case> cases = {
        {"serves", [](HouseAdService&) {}, true, "unit", {"loaded"}},
        {"the next two fail",
         [](HouseAdService& s) { s.FailNextLoads(2); },
         true,
         "unit",
         {"failed: no fill", "failed: no fill", "loaded"}},
        {"all fail while set",
         [](HouseAdService& s) { s.SetFailAllLoads(true); },
         true,
         "unit",
         {"failed: no fill", "failed: no fill"}},
        {"offline", [](HouseAdService&) {}, false, "unit", {"failed: network unreachable"}},
        {"no unit", [](HouseAdService&) {}, true, "", {"failed: no ad unit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the switch that the "all fail" case leaves on. The counted failures need no
        // clearing: their case asks for two and loads three times, so both are used up.
        service.SetFailAllLoads(false);
        c.configure(service);
        engine::Network::SetReachabilityOverride(c.reachable);
        Reports reports;
        auto ad = Rewarded(reports, c.unit);
        for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
            // The same handle loads again after a failure, so a failed load must leave it free to
            // try once more.
            LoadAndWait(*ad, reports);
            EXPECT_EQ(ad->IsLoaded(), c.outcomes[i] == "loaded");
        }
        EXPECT_EQ(reports.Entries(), c.outcomes);
    }
}

TEST_F(HouseAdServiceTest, AnOfflineServiceWithoutTheNetworkRequirementStillServes) {
    HouseAdService offline({.loadDelay = 1ms, .requireNetwork = false});
    engine::Network::SetReachabilityOverride(false);
    // No callbacks are set here, so the test polls IsLoaded instead of counting reports.
    auto ad = offline.CreateInterstitial("unit");
    ad->Load();
    ASSERT_TRUE(WaitFor([&] { return ad->IsLoaded(); }));
}

TEST_F(HouseAdServiceTest, AnAdIsShownOnceAndOnlyAfterItLoaded) {
    HeldPresenter presenter;
    service.SetPresenter(&presenter);
    Reports reports;
    auto ad = Rewarded(reports);
    ad->Show();
    EXPECT_TRUE(presenter.formats.empty()) << "not loaded yet";
    LoadAndWait(*ad, reports);

    ad->Show();
    // Read without waiting: Show must have called the presenter before it returned.
    ASSERT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Rewarded});
    EXPECT_EQ(presenter.thread, std::this_thread::get_id()) << "presented on the caller's (main) thread";
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    ad->Show();
    EXPECT_EQ(presenter.formats.size(), 1u);
    EXPECT_EQ(service.AdsShown(), 1);

    // The first ad was never closed, since the held presenter's callback was not called; the next
    // load does not depend on it.
    LoadAndWait(*ad, reports);  // a handle whose ad was shown may load another
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(HouseAdServiceTest, ThePresentersReportsArePassedOnOnceInOrderThroughTheWorker) {
    HeldPresenter presenter;
    service.SetPresenter(&presenter);
    // The calls the presenter makes, and those expected to reach the ad's callbacks. Repeats are
    // dropped, and so is a reward that comes after the closing.
    struct Case {
        const char* name;
        std::vector<std::string> presenterCalls;
        std::vector<std::string> delivered;
    };
    const std::vector<Case> cases = {
        {"watched", {"reward", "close"}, {"reward", "closed"}},
        {"closed early", {"close"}, {"closed"}},
        {"repeated reports", {"reward", "reward", "close", "close"}, {"reward", "closed"}},
        {"a reward after the closing", {"close", "reward"}, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        auto ad = Rewarded(reports);
        LoadAndWait(*ad, reports);
        ad->Show();
        for (const std::string& call : c.presenterCalls) (call == "reward" ? presenter.reward : presenter.close)();
        // A dropped call leaves no report to wait for, so the marker is what shows that the list
        // is final.
        Drain();
        std::vector<std::string> expected = {"loaded"};
        expected.insert(expected.end(), c.delivered.begin(), c.delivered.end());
        EXPECT_EQ(reports.Entries(), expected);
        for (const std::thread::id thread : reports.Threads()) EXPECT_EQ(thread, service.WorkerThreadId());
    }
}

// No presenter is set, so the service's own viewer shows the ad. The reward needs a watch time of
// at least the countdown: 10 ms against 10 ms earns it, 10 ms against 200 ms does not.
TEST_F(HouseAdServiceTest, TheHeadlessViewerEarnsTheRewardOnlyIfItWatchesToTheEndOfTheCountdown) {
    struct Case {
        const char* name;
        AdFormat format;
        std::chrono::milliseconds watch;
        std::chrono::milliseconds countdown;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"rewarded, watched to the end", AdFormat::Rewarded, 30ms, 10ms, {"loaded", "reward", "closed"}},
        {"rewarded, exactly the countdown", AdFormat::Rewarded, 10ms, 10ms, {"loaded", "reward", "closed"}},
        {"rewarded, closed early", AdFormat::Rewarded, 10ms, 200ms, {"loaded", "closed"}},
        {"interstitial", AdFormat::Interstitial, 10ms, 10ms, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.SetWatchTime(c.watch);
        service.SetRewardCountdown(c.countdown);
        Reports reports;
        const auto started = std::chrono::steady_clock::now();
        if (c.format == AdFormat::Rewarded) {
            auto ad = Rewarded(reports);
            LoadAndWait(*ad, reports);
            ad->Show();
            // Waits for the closing, not for a count, because the cases end with two or three
            // reports. The check for empty comes first, since back() needs an element.
            ASSERT_TRUE(WaitFor([&] { return !reports.Entries().empty() && reports.Entries().back() == "closed"; }));
        } else {
            auto ad = service.CreateInterstitial("unit");
            ad->OnAdClosed([&reports] { reports.Note("closed"); });
            ad->Load();
            ASSERT_TRUE(WaitFor([&] { return ad->IsLoaded(); }));
            ad->Show();
            ASSERT_TRUE(WaitFor([&] { return reports.Count() == 1; }));
        }
        EXPECT_GE(std::chrono::steady_clock::now() - started, c.watch);
        EXPECT_EQ(reports.Entries(), c.reports);
    }
}

TEST_F(HouseAdServiceTest, AnAdOnScreenStillReportsAfterItsHandleIsGone) {
    HeldPresenter presenter;
    service.SetPresenter(&presenter);
    Reports reports;
    auto ad = Rewarded(reports);
    LoadAndWait(*ad, reports);
    ad->Show();
    // The handle goes while the ad is up, so the callbacks given to the presenter must not depend
    // on it.
    ad.reset();
    presenter.reward();
    presenter.close();
    Drain();
    EXPECT_EQ(reports.Entries(), (std::vector<std::string>{"loaded", "reward", "closed"}));
}

TEST_F(HouseAdServiceTest, ShutdownDropsPendingReportsAndLaterRequestsDoNothing) {
    service.SetLoadDelay(20ms);
    Reports reports;
    auto pending = Rewarded(reports);
    pending->Load();
    service.Shutdown();
    std::this_thread::sleep_for(40ms);  // past the load delay: the report would have come by now
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FALSE(pending->IsLoaded());

    // A handle can still be created after the shutdown; its Load and the Initialise below are
    // dropped without any report.
    auto later = Rewarded(reports);
    later->Load();
    auto initialised = std::make_shared<std::atomic<bool>>(false);
    service.Initialise([initialised] { *initialised = true; });
    // Twice the 20 ms load delay, so a load that had been started would have reported by now.
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FALSE(initialised->load());
    service.Shutdown();  // a second time is harmless
}

}  // namespace
