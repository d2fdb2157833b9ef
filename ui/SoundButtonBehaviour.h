#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The main menu's sound toggle. The setting is the int under Helpers::SoundFxOnString ("SoundFx"),
// shared with the in-level sound button: 1 on, 0 off, missing on. Sound off is the engine's global
// audio pause, so every source that does not ignore the pause goes quiet at once.
class SoundButtonBehaviour : public engine::Component {
public:
    // On first frame: shows the icon of the stored setting and sets the audio pause to match.
    void Start() override;

    // The toggle's click handler: a setting of exactly 1 turns sound off (stores 0), anything else
    // turns it on (stores 1).
    void SoundButtonPressed();

    // --- designer-set: the two icons of the toggle, one shown at a time
    engine::Ref<engine::GameObject> SoundOn;
    engine::Ref<engine::GameObject> SoundOff;
};

}  // namespace vexmoor
