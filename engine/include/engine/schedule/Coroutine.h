#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

// Identifies a running timed sequence; 0 is none. Ids are never reused.
struct CoroutineHandle {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsSet() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

// What a suspended sequence waits for. The scheduler resumes it at the matching point of the frame.
enum class WaitKind {
    None,
    NextFrame,   // after every Update of the next frame
    Seconds,     // first later frame whose game time reaches the due time (scaled time)
    Condition,   // first later frame in which the predicate holds, checked after Update
    FixedStep,   // end of the next physics step, after its contact messages
    EndOfFrame,  // end of this frame, after rendering
};

// The return type of a timed sequence: a member function written as a C++20 coroutine that
// waits with co_await on the objects below and is started with Component::StartCoroutine.
// Another Coroutine can be awaited too: the caller resumes as soon as the callee finishes.
class [[nodiscard]] Coroutine {
public:
    struct promise_type {
        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::uint64_t task = 0;          // the running sequence this frame belongs to
        std::coroutine_handle<> parent;  // the sequence awaiting this one, if nested
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] Handle Native() const { return handle_; }

    // Awaiting a nested sequence: it starts at once and the caller resumes when it completes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle_.promise().parent = caller;
        handle_.promise().task = caller.promise().task;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Registers the suspended frame with the scheduler for the wait it asked for.
void SuspendTask(std::uint64_t task, std::coroutine_handle<> frame, WaitKind kind, double seconds,
                 std::function<bool()> condition);
// A condition that holds once `seconds` of real frame time have passed from now.
std::function<bool()> RealSecondsPassed(double seconds);
}  // namespace detail

// Base of the wait objects: suspends the current sequence until the scheduler resumes it.
template <WaitKind KIND>
struct WaitFor {
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Coroutine::promise_type> frame) {
        detail::SuspendTask(frame.promise().task, frame, KIND, seconds, condition);
    }
    void await_resume() const noexcept {}
};

// co_await WaitForNextFrame{}: resumes in the next frame, after all Update calls.
struct WaitForNextFrame : WaitFor<WaitKind::NextFrame> {};
// co_await WaitForEndOfFrame{}: resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame : WaitFor<WaitKind::EndOfFrame> {};
// co_await WaitForFixedUpdate{}: resumes at the end of the next physics step.
struct WaitForFixedUpdate : WaitFor<WaitKind::FixedStep> {};
// co_await WaitForSeconds(t): t seconds of scaled game time, at least one frame; never while the
// time scale is 0.
struct WaitForSeconds : WaitFor<WaitKind::Seconds> {
    explicit WaitForSeconds(double t) { seconds = t; }
};
// co_await WaitForSecondsRealtime(t): t seconds of real (unscaled) frame time, at least one frame;
// goes on while the time scale is 0, so it suits an interface shown over a stopped game.
struct WaitForSecondsRealtime : WaitFor<WaitKind::Condition> {
    explicit WaitForSecondsRealtime(double t) { condition = detail::RealSecondsPassed(t); }
};
// co_await WaitUntil(predicate): checked once per frame after Update, from the next frame on.
struct WaitUntil : WaitFor<WaitKind::Condition> {
    explicit WaitUntil(std::function<bool()> predicate) { condition = std::move(predicate); }
};
// co_await WaitWhile(predicate): the opposite of WaitUntil.
struct WaitWhile : WaitFor<WaitKind::Condition> {
    explicit WaitWhile(std::function<bool()> predicate) {
        condition = [p = std::move(predicate)] { return !p(); };
    }
};

}  // namespace engine
