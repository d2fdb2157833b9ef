#include "engine/audio/AudioClip.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

VEX_REGISTER(AudioClip) {
    type.Field("file", &AudioClip::file).Field("length", &AudioClip::length);
}

}  // namespace engine
