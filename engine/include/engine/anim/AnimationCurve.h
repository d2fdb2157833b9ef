#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldTraits.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A bone's local position `time` seconds into its clip.
struct Vector3Keyframe {
    VEX_RECORD;

    float time = 0.0f;
    Vector3 value = Vector3::Zero();
};

// A bone's local rotation `time` seconds into its clip (JSON: Euler degrees or [x, y, z, w]).
struct QuaternionKeyframe {
    VEX_RECORD;

    float time = 0.0f;
    Quaternion value = Quaternion::Identity();
};

// The keyed local placement of one bone in a clip. The bone is named by its path below the
// animator's object, object names joined by "/" ("mixamorig:Hips/mixamorig:Spine"); an empty path
// is the animator's own object. A channel without keys leaves the bone's value alone.
//
// Sampling expects each key list in time order: SortKeys puts them there (a loaded clip sorts its
// own curves). Keys of equal time make a step: the later one wins from that time on.
struct AnimationCurve {
    VEX_RECORD;

    std::string path;
    std::vector<Vector3Keyframe> positionKeys;
    std::vector<QuaternionKeyframe> rotationKeys;

    [[nodiscard]] bool HasPosition() const { return !positionKeys.empty(); }
    [[nodiscard]] bool HasRotation() const { return !rotationKeys.empty(); }

    // The value at `time` seconds of clip time: linear between the two keys around it, the first
    // key's value before the first key and the last key's value after the last. Zero without keys.
    [[nodiscard]] Vector3 SamplePosition(float time) const;
    // The same for rotations, spherical along the shorter arc. Identity without keys.
    [[nodiscard]] Quaternion SampleRotation(float time) const;

    // Stable sort of both key lists by time (keys of equal time keep their authored order).
    void SortKeys();
    // The time of the latest key of either channel; 0 without keys.
    [[nodiscard]] float LastKeyTime() const;
};

}  // namespace engine
