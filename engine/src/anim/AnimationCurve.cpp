#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"

namespace engine {

namespace {

// Shared by both channels: clamp outside the keyed range, blend between the pair around `time`.
template <class Key, class Blend>
auto SampleKeys(const std::vector<Key>& keys, float time, Blend blend) -> decltype(Key::value) {
    // Needs at least one key, which the callers check. These two returns also guarantee that the
    // search below finds a key on each side of the time.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // first key strictly after `time`; the one before it is at or before `time`, so span > 0
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    const Key& from = *(next - 1);
    const Key& to = *next;
    // With keys at 1 and 3, time 2.5 gives (2.5 - 1) / (3 - 1) = 0.75.
    return blend(from.value, to.value, (time - from.time) / (to.time - from.time));
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep their authored order. Such a pair makes a step: the
    // blend runs up to the first key's value and continues from the last one's.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

VEX_REGISTER(Vector3Keyframe) {
    type.Field("time", &Vector3Keyframe::time).Field("value", &Vector3Keyframe::value);
}

VEX_REGISTER(QuaternionKeyframe) {
    type.Field("time", &QuaternionKeyframe::time).Field("value", &QuaternionKeyframe::value);
}

VEX_REGISTER(AnimationCurve) {
    type.Field("path", &AnimationCurve::path)
        .Field("positionKeys", &AnimationCurve::positionKeys)
        .Field("rotationKeys", &AnimationCurve::rotationKeys);
}

Vector3 AnimationCurve::SamplePosition(float time) const {
    if (positionKeys.empty()) return Vector3::Zero();
    return SampleKeys(positionKeys, time, [](Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); });
}

Quaternion AnimationCurve::SampleRotation(float time) const {
    if (rotationKeys.empty()) return Quaternion::Identity();
    return SampleKeys(rotationKeys, time,
                      [](Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); });
}

void AnimationCurve::SortKeys() {
    SortByTime(positionKeys);
    SortByTime(rotationKeys);
}

float AnimationCurve::LastKeyTime() const {
    // Starting at 0 means a curve without keys, or with negative times only, reports 0.
    float last = 0.0f;
    for (const Vector3Keyframe& key : positionKeys) last = std::max(last, key.time);
    for (const QuaternionKeyframe& key : rotationKeys) last = std::max(last, key.time);
    return last;
}

}  // namespace engine
