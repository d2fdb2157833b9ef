#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The click of the in-level buttons: each press restarts the click from its beginning, so quick
// presses never stack voices.
class InGameButtonSounds : public engine::Component {
public:
    void OnClickSoundRun();

    // --- designer-set
    engine::Ref<engine::AudioSource> As;  // the click; ignores the listener pause, so a paused game clicks
};

}  // namespace vexmoor
