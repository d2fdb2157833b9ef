#include "src/schedule/Scheduler.h"
#include "src/time/FrameTimer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/debug/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace {
// Holds a plain pointer without owning it. It is null until Install is called, so users of Current
// have to check.
Scheduler*& Installed() {
    static Scheduler* scheduler = nullptr;
    return scheduler;
}
constexpr std::int64_t SMALLEST_STEP = 1;  // one tick (ns) of the game clock

// The game clock's readings back on its integer grid (exact: the clock counts whole nanoseconds).
std::int64_t NowTicks() {
    return std::llround(Time::GameTimeAsDouble() * FrameTimer::NANOS_PER_SECOND);
}
std::int64_t FrameStartTicks() {
    return std::llround(Time::Timer().FrameStartGameTime() * FrameTimer::NANOS_PER_SECOND);
}
// A delay in seconds as ticks: negative (and NaN) counts as 0, and anything past a billion seconds
// as a billion, so that due times cannot overflow.
std::int64_t DelayTicks(double seconds) {
    constexpr double LONGEST = 1e9;
    // The order of the arguments matters for NaN: std::max returns its first argument when the
    // comparison is false, which gives 0.0 here. The upper limit comes to 1e18 ticks, below the
    // 64-bit maximum of about 9.2e18.
    return FrameTimer::Ticks(std::min(std::max(0.0, seconds), LONGEST));
}
}  // namespace

Scheduler* Scheduler::Current() {
    return Installed();
}
void Scheduler::Install(Scheduler* scheduler) {
    Installed() = scheduler;
}

void detail::SuspendTask(std::uint64_t task, std::coroutine_handle<> frame, WaitKind kind, double seconds,
                         std::function<bool()> condition) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->Suspend(task, frame, kind, seconds, std::move(condition));
}

std::function<bool()> detail::RealSecondsPassed(double seconds) {
    // The due time is fixed when the condition is made, not when it is first tested. It uses the
    // unscaled clock, and the small tolerance keeps rounding from costing another frame.
    const double due = Time::Timer().UnscaledTime() + seconds;
    return [due] { return Time::Timer().UnscaledTime() >= due - 1e-9; };
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- scheduled calls ------------------------------------------------------------------------

void Scheduler::Invoke(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds,
                       bool repeating) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(owner);
    if (info == nullptr || info->FindMethod(method) == nullptr) {
        Log::Error("SCHEDULE",
                   "Trying to Invoke method: " + owner.TypeName() + "." + std::string(method) + " couldn't be called.");
        return;
    }
    Call call;
    call.owner = &owner;
    call.ownerKey = &owner;
    call.method = std::string(method);
    call.due = NowTicks() + DelayTicks(delaySeconds);
    call.interval = std::max(SMALLEST_STEP, DelayTicks(repeatSeconds));
    call.repeating = repeating;
    call.sequence = nextCall_++;
    calls_.push_back(std::move(call));
}

void Scheduler::CancelInvoke(const Component& owner, std::optional<std::string_view> method) {
    // Only marks the calls, since this may run from a method that RunCalls is firing; RunCalls
    // erases them at its end. Without a method name, all calls of the owner are cancelled.
    for (Call& call : calls_)
        if (call.ownerKey == &owner && (!method || call.method == *method)) call.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::optional<std::string_view> method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.ownerKey == &owner && (!method || call.method == *method);
    });
}

void Scheduler::RunCalls() {
    const std::int64_t now = NowTicks();
    // Fire by due time, then request order; calls requested while firing wait for the next frame.
    std::vector<std::pair<std::int64_t, std::uint64_t>> order;
    for (const Call& call : calls_)
        if (!call.cancelled && call.due <= now) order.emplace_back(call.due, call.sequence);
    std::sort(order.begin(), order.end());
    for (const auto& [dueTime, sequence] : order) {
        // Each call is looked up anew by its number, because a fired method may have added calls
        // and moved the whole vector, or cancelled this one.
        auto it =
            std::find_if(calls_.begin(), calls_.end(), [seq = sequence](const Call& c) { return c.sequence == seq; });
        if (it == calls_.end() || it->cancelled) continue;
        Component* owner = it->owner.Get();
        if (owner == nullptr) {
            it->cancelled = true;
            continue;
        }
        // Copied because the entry may move or be reallocated while the method runs.
        const std::string method = it->method;
        if (it->repeating) {
            // On to the first period after now: missed periods are skipped, the grid is kept.
            it->due += ((now - it->due) / it->interval + 1) * it->interval;
        } else {
            // Marked before the method runs, so within it IsInvoking no longer counts this call,
            // and the method may ask for itself again.
            it->cancelled = true;
        }
        World::Call(*owner, method.c_str(), [&] { owner->CallMethod(method); });
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

// --- timed sequences ------------------------------------------------------------------------

CoroutineHandle Scheduler::Start(Component& owner, Coroutine coroutine) {
    if (!coroutine.Valid()) return {};
    if (!owner.Owner().ActiveInHierarchy()) {
        Log::Warning("SCHEDULE",
                     "Coroutine couldn't be started because the game object '" + owner.Name() + "' is inactive!");
        return {};
    }
    auto task = std::make_unique<Task>();
    task->id = nextTask_++;
    task->owner = &owner;
    task->ownerKey = &owner;
    task->root = std::move(coroutine);
    task->root.Native().promise().task = task->id;
    task->resumePoint = task->root.Native();
    Task& started = *task;
    tasks_.push_back(std::move(task));
    const CoroutineHandle handle{started.id};
    ResumeTask(started);
    // A body that ended without waiting leaves nothing to stop or query.
    return started.stopped ? CoroutineHandle{} : handle;
}

// Stopped tasks count as missing, so a late Suspend or a second Stop for one of them does nothing.
Scheduler::Task* Scheduler::FindTask(std::uint64_t id) {
    for (auto& task : tasks_)
        if (task->id == id && !task->stopped) return task.get();
    return nullptr;
}

void Scheduler::Suspend(std::uint64_t id, std::coroutine_handle<> frame, WaitKind kind, double seconds,
                        std::function<bool()> condition) {
    Task* task = FindTask(id);
    if (task == nullptr) return;
    task->resumePoint = frame;
    task->wait = kind;
    task->frame = Time::FrameCount();
    // Counted from the start of the frame, not from the moment of the wait. In a frame that starts
    // at 10.0, a wait of 0.5 seconds is due at 10.5, however late in the frame it was made.
    task->due = FrameStartTicks() + DelayTicks(seconds);
    task->condition = std::move(condition);
    if (id == resuming_) suspended_ = true;
}

void Scheduler::ResumeTask(Task& task) {
    // Resumes nest when one body starts another coroutine. Restoring the old number keeps it
    // nonzero until the outermost resume returns, which holds back RemoveFinished.
    const std::uint64_t previous = resuming_;
    resuming_ = task.id;
    suspended_ = false;
    task.wait = WaitKind::None;
    std::coroutine_handle<> point = std::exchange(task.resumePoint, {});
    task.running = true;
    if (point) point.resume();
    task.running = false;
    resuming_ = previous;

    // `task` is still valid: tasks are only erased between resumes.
    const Coroutine::Handle root = task.root.Native();
    const bool finished = !root || root.done();
    // The exception was kept in the promise, so it is thrown again here to be reported under the
    // owner's name.
    if (finished && root && root.promise().exception) {
        try {
            std::rethrow_exception(root.promise().exception);
        } catch (const NullReferenceError& error) {
            if (Component* owner = task.owner.Get()) World::ReportNullReference(*owner, "coroutine", error);
        }
    }
    if (finished || task.stopped) {
        // Also reached when the body was stopped while it ran. Its frame could not be destroyed
        // then, but now that the resume has returned it can be.
        task.stopped = true;
        task.root = Coroutine{};
    }
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& task) { return task->id == handle.id && !task->stopped; });
}

int Scheduler::RunningCount(const Component& owner) const {
    return static_cast<int>(std::count_if(
        tasks_.begin(), tasks_.end(), [&](const auto& task) { return task->ownerKey == &owner && !task->stopped; }));
}

void Scheduler::Stop(CoroutineHandle handle) {
    Task* task = FindTask(handle.id);
    if (task == nullptr) return;
    task->stopped = true;
    // A sequence that stops itself, or one whose body is further down the call stack (it started
    // the sequence that stops it), is torn down once its resume returns.
    if (!task->running) task->root = Coroutine{};
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& task : tasks_)
        if (task->ownerKey == &owner && !task->stopped) Stop({task->id});
}

void Scheduler::OnDeactivated(const Component& owner) {
    // Only coroutines end when the object is deactivated; its delayed calls stay and still fire.
    // OnDestroyed cancels both.
    StopAll(owner);
}

void Scheduler::OnDestroyed(const Component& owner) {
    StopAll(owner);
    for (Call& call : calls_)
        if (call.ownerKey == &owner) call.cancelled = true;
}

void Scheduler::ResumeWhere(const std::function<bool(const Task&)>& ready, bool checkConditions) {
    // Only sequences waiting when the pass begins are considered, so a sequence that waits again
    // for the same point is not resumed twice in one pass.
    std::vector<std::uint64_t> candidates;
    for (const auto& task : tasks_)
        if (!task->stopped && task->wait != WaitKind::None) candidates.push_back(task->id);
    for (std::uint64_t id : candidates) {
        // Looked up again by number, as a coroutine resumed earlier in this pass may have stopped
        // this one.
        Task* task = FindTask(id);
        if (task == nullptr || task->wait == WaitKind::None || task->owner.Get() == nullptr) continue;
        bool go = false;
        if (task->wait == WaitKind::Condition) {
            // A condition is first tested in the frame after the wait began, and only in passes
            // that ask for it.
            if (!checkConditions || task->frame >= Time::FrameCount()) continue;
            try {
                go = task->condition();
            } catch (const NullReferenceError& error) {
                World::ReportNullReference(*task->owner.Get(), "coroutine", error);
                // A condition that fails on a null reference ends its coroutine, which would
                // otherwise report the same error every frame.
                Stop({id});
                continue;
            }
        } else {
            go = ready(*task);
        }
        if (go) ResumeTask(*task);
    }
    RemoveFinished();
}

void Scheduler::RemoveFinished() {
    // Code further up the stack may still hold a reference to a task while a resume is under way,
    // so erasing waits for a later pass.
    if (resuming_ != 0) return;
    std::erase_if(tasks_, [](const auto& task) { return task->stopped; });
}

void Scheduler::RunDelayed() {
    const int frame = Time::FrameCount();
    const std::int64_t now = NowTicks();
    ResumeWhere(
        [&](const Task& task) {
            switch (task.wait) {
                case WaitKind::NextFrame:
                    return task.frame < frame;
                case WaitKind::Seconds:
                    // The frame check makes even a wait of zero seconds last until the next frame.
                    return task.frame < frame && task.due <= now;
                default:
                    return false;
            }
        },
        true);
    // Calls come after the coroutines, so a call with no delay requested by a coroutine in this
    // pass can still fire in the same frame.
    RunCalls();
}

void Scheduler::RunFixedStepEnd() {
    // There is no frame check here, so a wait can end in the frame it began. Conditions are left
    // to RunDelayed, which keeps them to one pass.
    ResumeWhere([](const Task& task) { return task.wait == WaitKind::FixedStep; }, false);
}

void Scheduler::RunEndOfFrame() {
    ResumeWhere([](const Task& task) { return task.wait == WaitKind::EndOfFrame; }, false);
}

}  // namespace engine
