#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/DataAsset.h"

namespace engine {

// A keyframed motion of a bone hierarchy: one curve per animated bone. A clip is shared by every
// animator that plays it and holds no playback state.
class AnimationClip : public DataAsset {
public:
    float length = 0.0f;  // seconds; a loaded clip without one takes its latest key's time
    bool loop = false;    // wraps past its end instead of holding the last pose
    std::vector<AnimationCurve> curves;

    // Sorts every curve's keys by time (authored files may list them in any order).
    void OnLoaded() override;

    // The clip time reached after playing `playedSeconds` (negative when played backwards): wrapped
    // into [0, length) when looping, else clamped to [0, length]. 0 for a clip of no length.
    [[nodiscard]] float ClipTime(float playedSeconds) const;

    // The curve of the bone at `path`; nullptr when the clip does not animate it.
    [[nodiscard]] const AnimationCurve* FindCurve(std::string_view path) const;
};

}  // namespace engine
