#include "src/tween/TweenManager.h"

#include <string>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Process-wide, so an id from an earlier engine never names a tween of a later one.
std::uint64_t& LastId() {
    static std::uint64_t last = 0;
    return last;
}

void ReportNullReference(const TweenDescription& tween, const char* callback, const NullReferenceError& error) {
    Log::Error("TWEEN", std::string("null reference in ") + callback + " of tween " + std::to_string(tween.Id()) +
                            ": " + error.what());
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    return Engine::Current().GetOrCreateSubsystem<TweenManager>();
}

TweenManager* TweenManager::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSubsystem<TweenManager>() : nullptr;
}

TweenDescription& TweenManager::Add(std::unique_ptr<TweenDescription> tween) {
    TweenDescription& added = *tween;
    added.id_ = ++LastId();
    tweens_.push_back(std::move(tween));
    if (added.duration_ <= 0) {
        // Nothing to step: jump to the end now; the completion waits for the next update so the
        // caller can still attach its callback.
        added.CaptureStart();
        added.started_ = true;
        added.Apply(1.0f);
        added.ended_ = true;
        added.completionPending_ = true;
    }
    return added;
}

void TweenManager::Step(float deltaSeconds, float unscaledDeltaSeconds) {
    // By index: callbacks may add tweens (which reallocates the list) and those wait a frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenDescription& tween = *tweens_[i];
        if (tween.completionPending_) {
            tween.completionPending_ = false;
            if (!tween.LostTarget()) Complete(tween);
            continue;
        }
        if (tween.ended_) continue;
        if (tween.LostTarget()) {
            tween.ended_ = true;  // silently: nothing is left to finish
            continue;
        }
        const TweenDescription::Progress progress =
            tween.Advance(tween.ignoreTimeScale_ ? unscaledDeltaSeconds : deltaSeconds);
        if (progress.apply) {
            try {
                tween.Apply(progress.eased);
            } catch (const NullReferenceError& error) {
                ReportNullReference(tween, "update", error);
            }
        }
        if (progress.step == TweenDescription::Step::Finished) {
            End(tween, true);
        } else if (progress.step == TweenDescription::Step::PassEnded && tween.completeOnRepeat_) {
            Complete(tween);
        }
    }
    Compact();
}

void TweenManager::Update() {
    Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

int TweenManager::Cancel(const GameObject& object, bool callComplete) {
    int cancelled = 0;
    // By index: a completion callback may start new tweens on the same object; those stay.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenDescription& tween = *tweens_[i];
        if (!tween.HasWorkLeft() || tween.target_.Get() != &object) continue;
        End(tween, callComplete);
        ++cancelled;
    }
    return cancelled;
}

bool TweenManager::Cancel(std::uint64_t id, bool callComplete) {
    // A completion callback may start tweens, but the walk ends with the one it completes.
    for (const auto& entry : tweens_) {
        TweenDescription& tween = *entry;
        if (tween.id_ != id) continue;
        if (!tween.HasWorkLeft()) return false;
        End(tween, callComplete);
        return true;
    }
    return false;
}

bool TweenManager::IsTweening(const GameObject& object) const {
    for (const auto& tween : tweens_)
        if (!tween->ended_ && tween->target_.Get() == &object) return true;
    return false;
}

bool TweenManager::IsTweening(std::uint64_t id) const {
    for (const auto& tween : tweens_)
        if (tween->id_ == id) return tween->IsActive();
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t active = 0;
    for (const auto& tween : tweens_)
        if (tween->IsActive()) ++active;
    return active;
}

void TweenManager::End(TweenDescription& tween, bool callComplete) {
    tween.ended_ = true;
    tween.completionPending_ = false;
    if (callComplete) Complete(tween);
}

void TweenManager::Complete(TweenDescription& tween) {
    try {
        tween.CallComplete();
    } catch (const NullReferenceError& error) {
        ReportNullReference(tween, "completion", error);
    }
}

void TweenManager::Compact() {
    // Only at the end of a step, so a description stays valid until then even once ended; a
    // zero-duration tween stays until its completion call.
    std::erase_if(tweens_, [](const auto& tween) { return tween->ended_ && !tween->completionPending_; });
}

}  // namespace engine
