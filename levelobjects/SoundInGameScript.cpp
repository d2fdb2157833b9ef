#include "levelobjects/SoundInGameScript.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/time/Time.h"
#include "progress/PrefSave.h"

namespace vexmoor {

VEX_REGISTER(SoundInGameScript) {
    type.Field("image", &SoundInGameScript::image)
        .Field("SoundFxOn", &SoundInGameScript::SoundFxOn)
        .Field("SoundFxOff", &SoundInGameScript::SoundFxOff)
        .Method("SoundButtonPressed", &SoundInGameScript::SoundButtonPressed);
}

void SoundInGameScript::Start() {
    const bool on = PrefSave::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn) != 0;
    image->sprite = on ? SoundFxOn : SoundFxOff;
    engine::AudioListener::SetPause(!on);
}

void SoundInGameScript::SoundButtonPressed() {
    if (PrefSave::GetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn) == Helpers::SoundFxOn) {
        engine::AudioListener::SetPause(true);
        image->sprite = SoundFxOff;
        PrefSave::SetInt(Helpers::SoundFxOnString, 0);
        return;
    }
    image->sprite = SoundFxOn;
    PrefSave::SetInt(Helpers::SoundFxOnString, Helpers::SoundFxOn);
    // A paused game keeps its sound paused; its resume reads the setting stored above.
    if (engine::Time::TimeScale() != 0.0f) engine::AudioListener::SetPause(false);
}

}  // namespace vexmoor
