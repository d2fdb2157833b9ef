#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace vexmoor {

// The in-level sound effects switch. The setting is the int under Helpers::SoundFxOnString
// ("SoundFx"), shared with the main menu's toggle: 0 off, anything else (and missing) on. Off is
// the listener pause, which silences every source that does not ignore it (the music does).
class SoundInGameScript : public engine::Component {
public:
    // Shows the stored setting and pauses or unpauses the listener to match.
    void Start() override;

    // The sound button. Switching on while the game is paused (time scale 0) leaves the listener
    // paused: resuming the game unpauses it.
    void SoundButtonPressed();

    // --- designer-set
    engine::Ref<engine::Image> image;  // the sound button's icon
    std::string SoundFxOn;             // sprite shown while sound effects are on
    std::string SoundFxOff;            // sprite shown while they are off
};

}  // namespace vexmoor
