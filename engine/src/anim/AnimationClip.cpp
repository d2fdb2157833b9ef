/*
 * Maps the seconds a state has played to a time inside the clip, and finds a curve by its bone
 * path. OnLoaded has to run before sampling, because it sorts the keys that the curves blend
 * between.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"

namespace engine {

VEX_REGISTER(AnimationClip) {
    type.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves);
}

void AnimationClip::OnLoaded() {
    for (AnimationCurve& curve : curves) curve.SortKeys();
    // An authored length above zero wins. Otherwise the latest key decides: curves ending at 0.8
    // and 1.5 give 1.5.
    if (length <= 0.0f)
        for (const AnimationCurve& curve : curves) length = std::max(length, curve.LastKeyTime());
}

float AnimationClip::ClipTime(float playedSeconds) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) return Mathf::Repeat(playedSeconds, length);
    return Mathf::Clamp(playedSeconds, 0.0f, length);
}

const AnimationCurve* AnimationClip::FindCurve(std::string_view path) const {
    for (const AnimationCurve& curve : curves)
        if (curve.path == path) return &curve;
    return nullptr;
}

}  // namespace engine
