#include "ui/SoundButtonBehaviour.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "progress/PrefSave.h"

namespace vexmoor {

VEX_REGISTER(SoundButtonBehaviour) {
    type.Field("SoundOn", &SoundButtonBehaviour::SoundOn)
        .Field("SoundOff", &SoundButtonBehaviour::SoundOff)
        .Method("SoundButtonPressed", &SoundButtonBehaviour::SoundButtonPressed);
}

void SoundButtonBehaviour::Start() {
    const bool on = PrefSave::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn) != 0;
    SoundOn->SetActive(on);
    SoundOff->SetActive(!on);
    engine::AudioListener::SetPause(!on);
}

void SoundButtonBehaviour::SoundButtonPressed() {
    if (PrefSave::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn) == Helpers::SoundFxOn) {
        engine::AudioListener::SetPause(true);
        SoundOff->SetActive(true);
        SoundOn->SetActive(false);
        PrefSave::SetInt(Helpers::SoundFxOnString, 0);
    } else {
        engine::AudioListener::SetPause(false);
        SoundOn->SetActive(true);
        SoundOff->SetActive(false);
        PrefSave::SetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn);
    }
}

}  // namespace vexmoor
