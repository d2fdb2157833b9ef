#include "levelobjects/SurfboardSound.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(SurfboardSound) {
    type.Field("audioSource", &SurfboardSound::audioSource);
}

}  // namespace vexmoor
