#include "engine/tween/Tween.h"

#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "src/tween/TweenManager.h"

namespace engine {

namespace {
// The descriptions' constructor is private to Tween; make_unique cannot reach it.
std::unique_ptr<TweenDescription> Make(TweenDescription* tween) {
    return std::unique_ptr<TweenDescription>(tween);
}
}  // namespace

TweenDescription& Tween::Move(GameObject& target, Vector3 to, float seconds) {
    auto tween = Make(new TweenDescription(TweenDescription::Kind::Move, &target, seconds));
    // The values must be in place before Add: a duration of zero or less applies the end value
    // inside that call.
    tween->to_ = to;
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::MoveLocal(GameObject& target, Vector3 to, float seconds) {
    auto tween = Make(new TweenDescription(TweenDescription::Kind::MoveLocal, &target, seconds));
    tween->to_ = to;
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::Scale(GameObject& target, Vector3 to, float seconds) {
    auto tween = Make(new TweenDescription(TweenDescription::Kind::Scale, &target, seconds));
    tween->to_ = to;
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::RotateAround(GameObject& target, Vector3 axis, float degrees, float seconds) {
    // No start values are set here; the rotation, position and pivot are read from the target when
    // the tween starts.
    auto tween = Make(new TweenDescription(TweenDescription::Kind::RotateAround, &target, seconds));
    tween->axis_ = axis;
    tween->degrees_ = degrees;
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::RotateAroundLocal(GameObject& target, Vector3 axis, float degrees, float seconds) {
    auto tween = Make(new TweenDescription(TweenDescription::Kind::RotateAroundLocal, &target, seconds));
    tween->axis_ = axis;
    tween->degrees_ = degrees;
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::Value(float from, float to, float seconds, std::function<void(float)> onUpdate) {
    // With no target the tween depends on no object's lifetime and can be cancelled only by id.
    auto tween = Make(new TweenDescription(TweenDescription::Kind::Value, nullptr, seconds));
    tween->from_.x = from;
    tween->to_.x = to;
    // Set before Add, since a zero duration calls it at once with the end value.
    tween->onUpdate_ = std::move(onUpdate);
    return TweenManager::Current().Add(std::move(tween));
}

TweenDescription& Tween::Value(GameObject& owner, float from, float to, float seconds,
                               std::function<void(float)> onUpdate) {
    // The owner is not changed by the tween; it ties the tween to an object, so cancelling by
    // object finds it and losing the object ends it.
    auto tween = Make(new TweenDescription(TweenDescription::Kind::Value, &owner, seconds));
    tween->from_.x = from;
    tween->to_.x = to;
    tween->onUpdate_ = std::move(onUpdate);
    return TweenManager::Current().Add(std::move(tween));
}

int Tween::Cancel(GameObject& target, bool callComplete) {
    // Without a manager there can be no tweens, so the answer is 0 rather than a newly created
    // manager.
    TweenManager* manager = TweenManager::TryCurrent();
    return manager != nullptr ? manager->Cancel(target, callComplete) : 0;
}

bool Tween::Cancel(std::uint64_t id, bool callComplete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager != nullptr && manager->Cancel(id, callComplete);
}

bool Tween::IsTweening(GameObject& target) {
    const TweenManager* manager = TweenManager::TryCurrent();
    return manager != nullptr && manager->IsTweening(target);
}

bool Tween::IsTweening(std::uint64_t id) {
    const TweenManager* manager = TweenManager::TryCurrent();
    return manager != nullptr && manager->IsTweening(id);
}

}  // namespace engine
