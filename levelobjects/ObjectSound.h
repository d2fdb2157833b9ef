#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A one-off sound of a level object (an alarm, a clang): played on the first frame or when a
// scene event calls PlaySound, at its authored volume; its source is removed REMOVE_DELAY
// seconds after each play is asked for, so it sounds once.
class ObjectSound : public engine::Component {
public:
    static constexpr float MIN_RANDOM_PITCH = 0.5f;
    static constexpr float MAX_RANDOM_PITCH = 2.5f;
    static constexpr float REMOVE_DELAY = 1.0f;  // seconds of game time

    void Start() override;
    void PlaySound();

    // --- designer-set
    engine::Ref<engine::AudioSource> audio;
    bool RandomPitch = false;  // a random pitch in [0.5, 2.5] for the play
    bool RunOnStart = false;

private:
    bool removalScheduled_ = false;
};

}  // namespace vexmoor
