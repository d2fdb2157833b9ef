#include "online/HouseAdService.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "engine/platform/Network.h"
#include "online/AdCardPresenter.h"

namespace vexmoor {

using Clock = std::chrono::steady_clock;

// The worker thread with its timed queue, and the service's settings and counters. Tasks run on
// the worker in due order (equal due times in the order posted), outside the lock.
struct HouseAdService::Core {
    explicit Core(HouseAdSettings initial, HouseAdService& service) : settings(initial), owner(&service) {}

    ~Core() { assert(!worker.joinable() && "HouseAdService::Shutdown joins the worker before the core goes"); }

    // Runs `task` on the worker after `delay`; nothing once stopped.
    void Post(std::chrono::milliseconds delay, std::function<void()> task) {
        {
            const std::lock_guard lock(mutex);
            if (stopping) return;
            // The thread starts under the lock, so the new worker blocks at the top of Run until
            // this first task is in the queue and workerId is set.
            if (!worker.joinable()) {
                worker = std::thread([this] { Run(); });
                workerId = worker.get_id();
            }
            tasks.emplace(Clock::now() + delay, std::move(task));
        }
        // Also needed when the worker is already in a timed wait: a task posted now with no delay
        // may be due before the one it is waiting for.
        wake.notify_one();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            // Every wait is followed by a fresh look at the queue, so spurious wakeups, earlier
            // tasks and a stop are all handled by the same loop.
            if (tasks.empty()) {
                wake.wait(lock);
                continue;
            }
            const auto first = tasks.begin();
            if (first->first > Clock::now()) {
                wake.wait_until(lock, first->first);
                continue;
            }
            // Moved out and erased before unlocking, because the map may change or be swapped away
            // by Stop while the task runs. Running unlocked also lets a task call Post itself.
            std::function<void()> task = std::move(first->second);
            tasks.erase(first);
            lock.unlock();
            task();
            task = nullptr;  // whatever it captured goes here, outside the lock
            lock.lock();
        }
    }

    void Stop() {
        // Declared outside the locked block so that it outlives the join: the worker may still be
        // waiting on the due time inside one of these nodes, and the captures are destroyed
        // without the lock held.
        std::multimap<Clock::time_point, std::function<void()>> dropped;
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(tasks);
            owner = nullptr;
        }
        wake.notify_all();
        // False when no task was ever posted and on a repeated call, so an explicit Shutdown
        // followed by the destructor is fine.
        if (worker.joinable()) {
            assert(worker.get_id() != std::this_thread::get_id() && "Shutdown from a report callback");
            worker.join();
        }
    }

    // Why a load that completes now fails; empty when it serves.
    std::string FailureFor(const std::string& unitId) {
        // The order of the checks decides what uses up failNext: a load without a unit or under
        // failAll leaves it alone. With failNext at 2 and three ordinary loads completing, the
        // first two report "no fill" and the third goes on to the network check.
        const std::lock_guard lock(mutex);
        if (unitId.empty()) return "no ad unit";
        if (failAll) return "no fill";
        if (failNext > 0) {
            --failNext;
            return "no fill";
        }
        if (settings.requireNetwork && !engine::Network::IsReachable()) return "network unreachable";
        return {};
    }

    // Returns a copy, so callers read one consistent set of values without holding the lock.
    HouseAdSettings Settings() {
        const std::lock_guard lock(mutex);
        return settings;
    }

    // The presenter of the owning service; nullptr once it has shut down. Main thread.
    AdPresenter* Presenter() {
        HouseAdService* service = nullptr;
        {
            const std::lock_guard lock(mutex);
            service = owner;
        }
        // Called after the lock is released: ActivePresenter may call Settings, which takes the
        // same non-recursive mutex and would deadlock.
        return service != nullptr ? &service->ActivePresenter() : nullptr;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> tasks;
    std::thread worker;
    // Kept apart from the thread object, whose own id is reset by the join, so the id can still be
    // asked for after a shutdown.
    std::thread::id workerId;
    bool stopping = false;
    HouseAdSettings settings;
    bool failAll = false;
    int failNext = 0;
    std::atomic<int> loadsStarted{0};
    std::atomic<int> adsShown{0};
    HouseAdService* owner;  // none once stopped
};

namespace {

using Core = HouseAdService::Core;

// One ad's state and callbacks. The handle owns it with the worker's tasks, so an ad that is
// showing keeps reporting after its handle is gone.
struct AdState {
    // Load takes Idle or Shown to Loading; completion leads to Loaded, or back to Idle on failure;
    // Show takes Loaded to Shown.
    enum class Phase { Idle, Loading, Loaded, Shown };

    AdState(AdFormat adFormat, std::string unit) : format(adFormat), unitId(std::move(unit)) {}

    // Copies the callback under the lock and calls the copy outside it, so a callback may load,
    // show or set callbacks on the same ad. The slot is read at delivery, so a callback replaced
    // while a report is queued gets that report. An empty slot is skipped.
    template <class F, class... Args>
    void Call(F AdState::*slot, const Args&... args) {
        F callback;
        {
            const std::lock_guard lock(mutex);
            callback = this->*slot;
        }
        if (callback) callback(args...);
    }
    template <class F>
    void Set(F AdState::*slot, F callback) {
        const std::lock_guard lock(mutex);
        this->*slot = std::move(callback);
    }

    const AdFormat format;
    const std::string unitId;
    std::mutex mutex;
    Phase phase = Phase::Idle;
    std::function<void()> loaded;
    std::function<void()> earnedReward;
    std::function<void()> closed;
    std::function<void(const std::string&)> failedToLoad;
};

// The part of both kinds of handle that talks to the service.
class HouseAd {
public:
    HouseAd(std::weak_ptr<Core> core, AdFormat format, const std::string& unitId)
        : core_(std::move(core)), state_(std::make_shared<AdState>(format, unitId)) {}

    AdState& State() const { return *state_; }

    void Load() {
        const std::shared_ptr<Core> core = core_.lock();
        if (!core) return;
        {
            const std::lock_guard lock(state_->mutex);
            // A repeated call while loading or loaded is ignored and not counted. Check and change
            // share one lock, so two threads cannot both start a load.
            if (state_->phase == AdState::Phase::Loading || state_->phase == AdState::Phase::Loaded) return;
            state_->phase = AdState::Phase::Loading;
        }
        ++core->loadsStarted;
        // A raw pointer, because the task is stored in the core's own queue and a shared_ptr there
        // would make the core keep itself alive. It stays valid since the worker is joined before
        // the core is destroyed.
        Core* worker = core.get();
        core->Post(core->Settings().loadDelay, [worker, state = state_] {
            const std::string failure = worker->FailureFor(state->unitId);
            {
                const std::lock_guard lock(state->mutex);
                // Set before the callback runs, so IsLoaded is already true inside the loaded
                // callback, and a failure callback can call Load again at once.
                state->phase = failure.empty() ? AdState::Phase::Loaded : AdState::Phase::Idle;
            }
            if (failure.empty())
                state->Call(&AdState::loaded);
            else
                state->Call(&AdState::failedToLoad, failure);
        });
    }

    bool IsLoaded() const {
        const std::lock_guard lock(state_->mutex);
        return state_->phase == AdState::Phase::Loaded;
    }

    void Show() {
        const std::shared_ptr<Core> core = core_.lock();
        if (!core) return;
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->phase != AdState::Phase::Loaded) return;
            // Uses up the loaded ad: a second Show returns above until another Load has completed.
            state_->phase = AdState::Phase::Shown;
        }
        AdPresenter* presenter = core->Presenter();
        if (presenter == nullptr) return;
        ++core->adsShown;

        // The presenter may report from any thread, and more than it should; each report is
        // passed on once, in order, through the worker.
        struct Progress {
            std::atomic<bool> rewarded{false};
            std::atomic<bool> closed{false};
        };
        // Shared by both closures, since std::function needs copyable captures and atomics cannot
        // be copied.
        auto progress = std::make_shared<Progress>();
        // Weak, so a presenter that holds on to the closures does not keep the core alive; a
        // report made after the core is gone is dropped.
        const std::weak_ptr<Core> weak = core;
        auto deliver = [weak, state = state_](std::function<void()> AdState::*slot) {
            if (const std::shared_ptr<Core> live = weak.lock())
                live->Post(std::chrono::milliseconds(0), [state, slot] { state->Call(slot); });
        };
        std::function<void()> onClose = [deliver, progress] {
            if (!progress->closed.exchange(true)) deliver(&AdState::closed);
        };
        std::function<void()> onReward;
        if (state_->format == AdFormat::Rewarded) {
            onReward = [deliver, progress] {
                // A reward reported after the close is dropped. For the reports reward, reward,
                // close, close, reward, the game gets one reward and then one close.
                if (progress->closed.load() || progress->rewarded.exchange(true)) return;
                deliver(&AdState::earnedReward);
            };
        }
        // For an interstitial onReward is still empty here, so a presenter has to test it before
        // calling.
        presenter->Present(state_->format, std::move(onClose), std::move(onReward));
    }

private:
    std::weak_ptr<Core> core_;
    std::shared_ptr<AdState> state_;
};

class HouseRewardedAd final : public RewardedAd {
public:
    HouseRewardedAd(std::weak_ptr<Core> core, const std::string& unitId)
        : ad_(std::move(core), AdFormat::Rewarded, unitId) {}

    void OnAdLoaded(std::function<void()> callback) override { ad_.State().Set(&AdState::loaded, std::move(callback)); }
    void OnUserEarnedReward(std::function<void()> callback) override {
        ad_.State().Set(&AdState::earnedReward, std::move(callback));
    }
    void OnAdClosed(std::function<void()> callback) override { ad_.State().Set(&AdState::closed, std::move(callback)); }
    void OnAdFailedToLoad(std::function<void(const std::string&)> callback) override {
        ad_.State().Set(&AdState::failedToLoad, std::move(callback));
    }
    void Load() override { ad_.Load(); }
    [[nodiscard]] bool IsLoaded() const override { return ad_.IsLoaded(); }
    void Show() override { ad_.Show(); }

private:
    HouseAd ad_;
};

// Has no loaded or failed callbacks: those slots stay empty, and the game learns the outcome of a
// load by asking IsLoaded.
class HouseInterstitialAd final : public InterstitialAd {
public:
    HouseInterstitialAd(std::weak_ptr<Core> core, const std::string& unitId)
        : ad_(std::move(core), AdFormat::Interstitial, unitId) {}

    void OnAdClosed(std::function<void()> callback) override { ad_.State().Set(&AdState::closed, std::move(callback)); }
    void Load() override { ad_.Load(); }
    [[nodiscard]] bool IsLoaded() const override { return ad_.IsLoaded(); }
    void Show() override { ad_.Show(); }

private:
    HouseAd ad_;
};

// Headless: nobody looks, so a viewer on the worker thread watches each ad for the watch time,
// earning a rewarded ad's reward if the countdown runs out first.
class HeadlessViewer final : public AdPresenter {
public:
    explicit HeadlessViewer(Core& core) : core_(core) {}

    void Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) override {
        const HouseAdSettings settings = core_.Settings();
        // Posted ahead of the close, so equal times still give the reward first: with both at 5000
        // ms the reward is earned, while a 3000 ms watch against a 5000 ms countdown posts only
        // the close.
        if (format == AdFormat::Rewarded && onReward && settings.rewardCountdown <= settings.watchTime)
            core_.Post(settings.rewardCountdown, std::move(onReward));
        core_.Post(settings.watchTime, std::move(onClose));
    }

private:
    Core& core_;
};

}  // namespace

HouseAdService::HouseAdService(HouseAdSettings settings)
    : core_(std::make_shared<Core>(settings, *this)), headless_(std::make_unique<HeadlessViewer>(*core_)) {}

HouseAdService::~HouseAdService() {
    // The join must come before the members are destroyed, as queued tasks use the core through
    // raw pointers.
    Shutdown();
}

void HouseAdService::Initialise(std::function<void()> onComplete) {
    // With no callback there is nothing to report, and the worker is not started.
    if (!onComplete) return;
    core_->Post(std::chrono::milliseconds(0), std::move(onComplete));
}

std::unique_ptr<RewardedAd> HouseAdService::CreateRewarded(const std::string& unitId) {
    return std::make_unique<HouseRewardedAd>(core_, unitId);
}

std::unique_ptr<InterstitialAd> HouseAdService::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<HouseInterstitialAd>(core_, unitId);
}

void HouseAdService::SetLoadDelay(std::chrono::milliseconds delay) {
    const std::lock_guard lock(core_->mutex);
    core_->settings.loadDelay = delay;
}

void HouseAdService::SetWatchTime(std::chrono::milliseconds watchTime) {
    const std::lock_guard lock(core_->mutex);
    core_->settings.watchTime = watchTime;
}

void HouseAdService::SetRewardCountdown(std::chrono::milliseconds countdown) {
    const std::lock_guard lock(core_->mutex);
    core_->settings.rewardCountdown = countdown;
}

void HouseAdService::SetOnScreen(bool onScreen) {
    const std::lock_guard lock(core_->mutex);
    core_->settings.onScreen = onScreen;
}

void HouseAdService::SetFailAllLoads(bool fail) {
    const std::lock_guard lock(core_->mutex);
    core_->failAll = fail;
}

void HouseAdService::FailNextLoads(int count) {
    const std::lock_guard lock(core_->mutex);
    // Added rather than assigned: calls with 2 and then 1 make the next three eligible loads fail.
    core_->failNext += count;
}

void HouseAdService::SetPresenter(AdPresenter* presenter) {
    // Takes no lock, as ActivePresenter reads it on the same main thread.
    presenter_ = presenter;
}

int HouseAdService::LoadsStarted() const {
    return core_->loadsStarted.load();
}

int HouseAdService::AdsShown() const {
    return core_->adsShown.load();
}

std::thread::id HouseAdService::WorkerThreadId() const {
    const std::lock_guard lock(core_->mutex);
    return core_->workerId;
}

void HouseAdService::Shutdown() {
    core_->Stop();
}

AdPresenter& HouseAdService::ActivePresenter() {
    if (presenter_ != nullptr) return *presenter_;
    const HouseAdSettings settings = core_->Settings();
    if (!settings.onScreen) return *headless_;
    if (!card_) card_ = std::make_unique<AdCardPresenter>();
    card_->rewardCountdown = settings.rewardCountdown;
    return *card_;
}

}  // namespace vexmoor
