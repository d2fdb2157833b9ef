#include "levelobjects/InGameButtonSounds.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(InGameButtonSounds) {
    type.Field("As", &InGameButtonSounds::As).Method("OnClickSoundRun", &InGameButtonSounds::OnClickSoundRun);
}

void InGameButtonSounds::OnClickSoundRun() {
    if (As->IsPlaying()) As->Stop();
    As->Play();
}

}  // namespace vexmoor
