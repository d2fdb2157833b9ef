#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldTraits.h"
#include "engine/scene/Ref.h"

namespace engine {

// Plays `overrideClip` wherever the controller's states name the clip called `originalClip`.
struct AnimationClipOverride {
    VEX_RECORD;

    std::string originalClip;         // AnimationClip::Name() of the replaced clip
    Ref<AnimationClip> overrideClip;  // none: the original clip plays
};

// A controller's state machine with some of its clips swapped by name (a skin's run animation in
// place of the default run). States, transitions and parameters are those of `controller`.
class AnimatorOverrideController : public DataAsset {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(AnimatorController* base) : controller(base) {}

    Ref<AnimatorController> controller;
    std::vector<AnimationClipOverride> overrides;

    // The clip to play where a state names `original`: the override listed for its name, else
    // `original` itself (also when that override has no clip). nullptr stays nullptr.
    [[nodiscard]] const AnimationClip* ClipFor(const AnimationClip* original) const;

    // The override clip listed for the clip named `originalClip`; nullptr when none.
    [[nodiscard]] AnimationClip* GetOverride(std::string_view originalClip) const;
    // Lists `clip` for the clip named `originalClip`, replacing an earlier entry of that name;
    // nullptr takes the entry out. Animators playing this set see the change from their next frame.
    void SetOverride(std::string_view originalClip, AnimationClip* clip);
};

}  // namespace engine
