#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

// One running tween: what it drives, its timing and its loops. Made by the Tween functions and
// stepped once per frame by the TweenManager; the setters chain and take effect from the next
// update:
//
//     Tween::Move(flag, top, 0.5f).SetEase(Ease::InOutBack).SetDelay(1.0f).SetLoopPingPong(2);
//
// Each update (on scaled frame time, or real time when ignoring the time scale):
// - while a delay is left it only counts the delay down; the frame it runs out makes no progress;
// - the first update after that reads the start value from the target (so tweens queued one after
//   the other on the same property chain up);
// - then passed = clamp(passed + dt * direction, 0, duration) and the target is set to
//   from + (to - from) * EaseValue(ease, passed / duration); the last frame of a pass lands exactly
//   on its end value.
//
// Lifetime: the reference stays valid while the tween runs and until the end of the manager update
// in which it ends (completes or loses its target), or of the next update when it is cancelled
// between updates. Keep Id() to refer to a tween later.
class TweenDescription {
public:
    TweenDescription(const TweenDescription&) = delete;
    TweenDescription& operator=(const TweenDescription&) = delete;
    ~TweenDescription();

    TweenDescription& SetEase(Ease ease);
    // Seconds on the tween's clock before it starts (and reads its start value); <= 0: none.
    TweenDescription& SetDelay(float seconds);
    // Restart from the start value at the end of each pass, for exactly `passes` passes; 0 counts
    // as 1, a negative count loops until cancelled.
    TweenDescription& SetLoopClamp(int passes = -1);
    // Run to the end and back, `cycles` times (each way replays the same eased curve, backwards on
    // the return); 0 counts as 1, a negative count loops until cancelled.
    TweenDescription& SetLoopPingPong(int cycles = -1);
    // Number of passes, keeping the loop type: plain and clamp tweens become clamp loops of
    // `passes` passes; for ping-pong every leg (there, or back) is one pass. 0 counts as 1, a
    // negative count loops until cancelled.
    TweenDescription& SetLoopCount(int passes);
    // Run on real frame time: keeps going at time scale 0 and ignores the scale otherwise.
    TweenDescription& SetIgnoreTimeScale(bool ignore = true);
    // Called once when the last pass ends (not on cancel unless asked, never when the target was
    // destroyed). Runs inside the manager's update; it may start or cancel tweens.
    TweenDescription& SetOnComplete(std::function<void()> onComplete);
    // Also call the completion callback at the end of every pass (every leg of a ping-pong).
    TweenDescription& SetOnCompleteOnRepeat(bool onRepeat = true);
    // Rotate-around tweens: the point to turn about, in the target's local space (metres before
    // its scale) as placed when the tween starts. Default: the target's origin, so its position
    // stays where it is. Ignored by other tweens.
    TweenDescription& SetPivot(Vector3 localPoint);

    // 64-bit, unique for the life of the process, increasing in creation order; never 0.
    [[nodiscard]] std::uint64_t Id() const { return id_; }
    // The object driven (or owning a value tween); nullptr for a free value tween, or once the
    // object is gone.
    [[nodiscard]] GameObject* Target() const { return target_.Get(); }
    [[nodiscard]] float Duration() const { return duration_; }
    // False once completed, cancelled or without its target.
    [[nodiscard]] bool IsActive() const { return !ended_ && !LostTarget(); }

private:
    friend class Tween;
    friend class TweenManager;

    enum class Kind { Move, MoveLocal, Scale, RotateAround, RotateAroundLocal, Value };
    enum class Loop { Clamp, PingPong };
    enum class Step { Running, PassEnded, Finished };

    TweenDescription(Kind kind, GameObject* target, float seconds);

    struct Progress {
        Step step = Step::Running;
        bool apply = false;  // false while in the delay
        float eased = 0;     // the eased fraction to apply
    };
    // Advances by `deltaSeconds` of the tween's clock (loop bookkeeping included) and says what
    // to apply; the caller applies it, so that a failing update callback cannot stall the tween.
    [[nodiscard]] Progress Advance(float deltaSeconds);
    // Reads the start placement from the target (late, on the first update after the delay).
    void CaptureStart();
    // Sets the target to the value at eased fraction `eased`.
    void Apply(float eased);
    // True when the tween drives an object that no longer exists.
    [[nodiscard]] bool LostTarget() const { return hasTarget_ && target_.Get() == nullptr; }
    // Still to step, or a zero-duration tween still owing its completion call; never once the
    // target is gone (its completion is never owed then).
    [[nodiscard]] bool HasWorkLeft() const { return (!ended_ || completionPending_) && !LostTarget(); }
    void CallComplete();

    Kind kind_;
    std::uint64_t id_ = 0;  // set by the manager
    Ref<GameObject> target_;
    bool hasTarget_ = false;  // a free value tween has none to lose

    float duration_ = 0;   // seconds, > 0 for a stepped tween
    float delay_ = 0;      // seconds left before the start
    float passed_ = 0;     // seconds into the current pass, [0, duration]
    float direction_ = 1;  // +1 forwards, -1 on a ping-pong's way back
    Ease ease_ = Ease::Linear;
    Loop loop_ = Loop::Clamp;
    int passesLeft_ = 1;  // including the current one; negative: forever
    bool ignoreTimeScale_ = false;
    bool completeOnRepeat_ = false;
    bool started_ = false;  // start value read
    bool ended_ = false;
    bool completionPending_ = false;  // ended at creation (zero duration); called at the next update
    std::function<void()> onComplete_;

    // What is driven. Move/Scale/Value: from -> to. Rotate-around: the eased angle goes 0 -> degrees
    // about axis through pivot, applied each frame to the placement read at the start.
    Vector3 from_;
    Vector3 to_;
    std::function<void(float)> onUpdate_;  // value tweens
    Vector3 axis_ = Vector3::Up();         // as given: world axis, or the target's local axis
    float degrees_ = 0;
    Vector3 localPivot_ = Vector3::Zero();
    Quaternion startRotation_;  // world (RotateAround) or local (RotateAroundLocal)
    Vector3 startPosition_;     // same space
    Vector3 pivot_;             // same space
    Vector3 spaceAxis_;         // the axis in that space
};

}  // namespace engine
