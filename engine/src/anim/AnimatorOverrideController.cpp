/*
 * Replaces clips of a wrapped controller by clip name while its states and transitions stay the
 * same. Animator asks ClipFor whenever it needs a state's clip, so changes apply at the next
 * sampling.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(AnimationClipOverride) {
    type.Field("originalClip", &AnimationClipOverride::originalClip)
        .Field("overrideClip", &AnimationClipOverride::overrideClip);
}

VEX_REGISTER(AnimatorOverrideController) {
    type.Field("controller", &AnimatorOverrideController::controller)
        .Field("overrides", &AnimatorOverrideController::overrides);
}

const AnimationClip* AnimatorOverrideController::ClipFor(const AnimationClip* original) const {
    if (original == nullptr) return nullptr;
    const AnimationClip* replacement = GetOverride(original->Name());
    // No entry, or an entry whose clip is empty, leaves the original in place.
    return replacement != nullptr ? replacement : original;
}

AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalClip) const {
    for (const AnimationClipOverride& entry : overrides)
        if (entry.originalClip == originalClip) return entry.overrideClip.Get();
    return nullptr;
}

void AnimatorOverrideController::SetOverride(std::string_view originalClip, AnimationClip* clip) {
    // Entries of that name are removed first, which keeps the name unique. A null clip therefore
    // just restores the original.
    std::erase_if(overrides, [&](const AnimationClipOverride& entry) { return entry.originalClip == originalClip; });
    if (clip != nullptr) overrides.push_back({std::string(originalClip), Ref<AnimationClip>(clip)});
}

}  // namespace engine
