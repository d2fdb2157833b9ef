#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace engine {

class Component;

// Scheduled calls by method name and running timed sequences of the live world.
//
// Scheduled calls run on scaled game time: due = game time at the request + max(delay, 0); a call
// fires in the delayed-call phase of the first frame whose game time has reached it (so delay 0
// from Update fires in that frame). A repeating call then moves on by whole intervals past the
// current time, so it fires at most once per frame and skips missed periods; an interval of 0 or
// less counts as the smallest time step. They survive disabling and deactivation, not destruction.
// Delays, intervals and wait lengths are snapped to whole microseconds, like the clock's own
// settings, and due times are kept on the clock's integer grid: a call or wait due at 0.3 s ends
// on a frame whose game time is exactly 0.3 s, whatever the float rounding of 0.1 + 0.2.
//
// Sequences are resumed in this order within the delayed-call phase: sequences first (in start
// order), then scheduled calls (by due time, then request order).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- scheduled calls
    void Invoke(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds, bool repeating);
    void CancelInvoke(const Component& owner, std::optional<std::string_view> method);
    [[nodiscard]] bool IsInvoking(const Component& owner, std::optional<std::string_view> method) const;

    // --- timed sequences
    // Runs the body at once up to its first wait. Returns none when the owner's object is inactive
    // (logged as a warning; the body does not run), or when the body finished without waiting.
    CoroutineHandle Start(Component& owner, Coroutine coroutine);
    void Stop(CoroutineHandle handle);
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(CoroutineHandle handle) const;
    [[nodiscard]] int RunningCount(const Component& owner) const;

    // --- lifecycle hooks from the world
    void OnDeactivated(const Component& owner);  // stops its sequences; scheduled calls go on
    void OnDestroyed(const Component& owner);    // stops everything of that component

    // --- frame phases
    void RunDelayed();       // after Update: next-frame, seconds and condition waits, then scheduled calls
    void RunFixedStepEnd();  // after each physics step's messages
    void RunEndOfFrame();    // after rendering

    // Called by the wait objects.
    void Suspend(std::uint64_t id, std::coroutine_handle<> frame, WaitKind kind, double seconds,
                 std::function<bool()> condition);

    // The scheduler of the running engine (nullptr when none).
    [[nodiscard]] static Scheduler* Current();

private:
    struct Task {
        std::uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        Coroutine root;
        std::coroutine_handle<> resumePoint;
        WaitKind wait = WaitKind::None;
        std::int64_t due = 0;  // game-clock ticks (ns) a seconds wait ends at
        int frame = 0;         // frame count when it suspended
        std::function<bool()> condition;
        bool stopped = false;  // ended: finished, stopped, or failed
        bool running = false;  // its body is on the call stack: its frame must not be freed yet
    };
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::string method;
        std::int64_t due = 0;       // game-clock ticks (ns)
        std::int64_t interval = 1;  // ticks, at least one
        bool repeating = false;
        std::uint64_t sequence = 0;
        bool cancelled = false;
    };

    void ResumeTask(Task& task);
    void ResumeWhere(const std::function<bool(const Task&)>& ready, bool checkConditions);
    void RemoveFinished();
    void RunCalls();
    static void Install(Scheduler* scheduler);
    friend class Engine;
    Task* FindTask(std::uint64_t id);

    std::vector<std::unique_ptr<Task>> tasks_;  // start order
    std::vector<Call> calls_;
    std::uint64_t nextTask_ = 1;
    std::uint64_t nextCall_ = 1;
    std::uint64_t resuming_ = 0;  // task being resumed right now
    bool suspended_ = false;      // the resumed task registered a new wait
};

}  // namespace engine
