/*
 * Holds the state of one tween and computes its course. TweenManager calls Advance with the
 * frame's delta, passes the eased value it gets to Apply, and reacts to the step reported with it.
 * The start values are captured on the first step after the delay, and each Apply works from them
 * rather than from the previous frame's result. Loops are counted in passes, a ping-pong cycle
 * being two of them.
 */
#include "engine/tween/TweenDescription.h"

#include <utility>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// A pass count as stored: 0 means one pass, negative stays "forever".
int Passes(int requested) {
    return requested == 0 ? 1 : requested;
}
}  // namespace

// hasTarget_ is kept apart from target_ because a null Get() alone cannot tell a free value tween
// from one whose object is gone.
TweenDescription::TweenDescription(Kind kind, GameObject* target, float seconds)
    : kind_(kind), target_(target), hasTarget_(target != nullptr), duration_(seconds) {}

TweenDescription::~TweenDescription() = default;

TweenDescription& TweenDescription::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

TweenDescription& TweenDescription::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

TweenDescription& TweenDescription::SetLoopClamp(int passes) {
    loop_ = Loop::Clamp;
    passesLeft_ = Passes(passes);
    return *this;
}

TweenDescription& TweenDescription::SetLoopPingPong(int cycles) {
    loop_ = Loop::PingPong;
    // Two legs per cycle; a negative count stays negative (forever).
    passesLeft_ = cycles < 0 ? -1 : 2 * Passes(cycles);
    return *this;
}

// Counts single passes and leaves the loop kind alone, so on a ping-pong tween 2 means one trip
// there and back.
TweenDescription& TweenDescription::SetLoopCount(int passes) {
    passesLeft_ = Passes(passes);
    return *this;
}

TweenDescription& TweenDescription::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

TweenDescription& TweenDescription::SetOnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    return *this;
}

TweenDescription& TweenDescription::SetOnCompleteOnRepeat(bool onRepeat) {
    completeOnRepeat_ = onRepeat;
    return *this;
}

// Read when the start is captured, so a change after that has no effect on the running tween.
TweenDescription& TweenDescription::SetPivot(Vector3 localPoint) {
    localPivot_ = localPoint;
    return *this;
}

TweenDescription::Progress TweenDescription::Advance(float deltaSeconds) {
    // The frame the delay runs out makes no progress; the leftover is dropped.
    if (delay_ > 0) {
        // A delay of 0.1 s at 0.03 s a frame uses up four frames, and the motion begins with the
        // fifth.
        delay_ -= deltaSeconds;
        return {};
    }
    if (!started_) {
        // Captured only now, so a target moved during the delay starts from where it is at this
        // moment.
        CaptureStart();
        started_ = true;
    }
    // The clamp makes each pass land exactly on 0 or duration_, which the end test below relies
    // on. The division needs a positive duration; TweenManager::Add ends the other tweens before
    // they get here.
    passed_ = Mathf::Clamp(passed_ + deltaSeconds * direction_, 0.0f, duration_);
    Progress progress{.apply = true, .eased = EaseValue(ease_, passed_ / duration_)};

    const bool atEnd = direction_ > 0 ? passed_ >= duration_ : passed_ <= 0;
    if (!atEnd) return progress;
    // A negative count is never decremented and so runs forever. One ping-pong cycle starts with
    // 2: the far end leaves 1 and turns round, and arriving back at 0 finishes it.
    if (passesLeft_ > 0 && --passesLeft_ == 0) {
        progress.step = Step::Finished;
        return progress;
    }
    // The progress was worked out before this change, so the frame still shows the end of the
    // pass.
    if (loop_ == Loop::Clamp)
        passed_ = 0;  // back to the start value; the overflow of this frame is dropped
    else
        direction_ = -direction_;
    progress.step = Step::PassEnded;
    return progress;
}

void TweenDescription::CaptureStart() {
    GameObject* target = target_.Get();
    if (target == nullptr) return;  // free value tween: from was given
    Transform& transform = target->GetTransform();
    switch (kind_) {
        case Kind::Move:
            from_ = transform.Position();
            break;
        case Kind::MoveLocal:
            from_ = transform.LocalPosition();
            break;
        case Kind::Scale:
            from_ = transform.LocalScale();
            break;
        case Kind::RotateAround:
            startRotation_ = transform.Rotation();
            startPosition_ = transform.Position();
            // The pivot is an offset in the target's own space; with a zero offset it equals the
            // start position and the target turns on the spot.
            pivot_ = startPosition_ + transform.TransformVector(localPivot_);
            spaceAxis_ = axis_;
            break;
        case Kind::RotateAroundLocal:
            // Worked in the parent's space, so the turn follows a parent that moves meanwhile.
            startRotation_ = transform.LocalRotation();
            startPosition_ = transform.LocalPosition();
            pivot_ = startPosition_ + startRotation_ * Vector3::Scale(transform.LocalScale(), localPivot_);
            spaceAxis_ = startRotation_ * axis_;
            break;
        case Kind::Value:
            break;
    }
}

void TweenDescription::Apply(float eased) {
    // Handled before the target lookup, because a free value tween has no target and must still
    // report its value.
    if (kind_ == Kind::Value) {
        if (onUpdate_) onUpdate_(from_.x + (to_.x - from_.x) * eased);
        return;
    }
    GameObject* target = target_.Get();
    if (target == nullptr) return;
    Transform& transform = target->GetTransform();
    switch (kind_) {
        case Kind::Move:
            // Unclamped because InOutBack leaves the range 0 to 1 and Punch goes below 0; a
            // clamped blend would cut off the overshoot.
            transform.SetPosition(Vector3::LerpUnclamped(from_, to_, eased));
            break;
        case Kind::MoveLocal:
            transform.SetLocalPosition(Vector3::LerpUnclamped(from_, to_, eased));
            break;
        case Kind::Scale:
            transform.SetLocalScale(Vector3::LerpUnclamped(from_, to_, eased));
            break;
        case Kind::RotateAround:
        case Kind::RotateAroundLocal: {
            // Absolute from the start placement every frame, so long loops do not drift.
            const Quaternion turn = Quaternion::AngleAxis(degrees_ * eased, spaceAxis_);
            const Quaternion rotation = (turn * startRotation_).Normalized();
            // Swings the start offset from the pivot by the same turn, so the distance to the
            // pivot stays constant.
            const Vector3 position = pivot_ + turn * (startPosition_ - pivot_);
            if (kind_ == Kind::RotateAround) {
                transform.SetPositionAndRotation(position, rotation);
            } else {
                transform.SetLocalPosition(position);
                transform.SetLocalRotation(rotation);
            }
            break;
        }
        case Kind::Value:
            break;
    }
}

void TweenDescription::CallComplete() {
    if (onComplete_) onComplete_();
}

}  // namespace engine
