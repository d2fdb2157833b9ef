#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Stairs that drop in two alternating sets. Every child but the first (which stays put) is a
// stair: on the first frame each is set to its rest height, odd children going to set 2 and even
// ones to set 1. Every tenth physics step, if neither set is moving, the set whose turn it is
// drops to DROP_HEIGHT and comes back up, over `Time` seconds each way; set 1 drops first. So the
// sets take turns, each starting at most ten steps after the other is back.
class TwoSetsOpenClose : public engine::Component {
public:
    static constexpr float REST_HEIGHT = -1.16f;  // local height of a stair at rest
    static constexpr float DROP_HEIGHT = -4.7f;   // local height of a dropped stair
    static constexpr int STEPS_BETWEEN_LOOKS = 10;

    void Start() override;
    void FixedUpdate() override;

    // --- designer-set
    float Time = 1.0f;                    // seconds of each half of a drop
    engine::Ref<engine::AudioSource> As;  // played when a set starts to drop

    // --- code
    std::vector<engine::Ref<engine::GameObject>> stairSet1;  // children 2, 4, ...
    std::vector<engine::Ref<engine::GameObject>> stairSet2;  // children 1, 3, ...
    bool Set1Tweened = false;                                // set 1 was the last set seen moving
    int frameCount = 1;                                      // physics steps, from 1

private:
    static bool Moving(const std::vector<engine::Ref<engine::GameObject>>& set);
    void Drop(const std::vector<engine::Ref<engine::GameObject>>& set);
};

}  // namespace vexmoor
