#include "levelobjects/Octave.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(Octave) {
    type.Field("speed", &Octave::speed)
        .Field("scale", &Octave::scale)
        .Field("height", &Octave::height)
        .Field("alternate", &Octave::alternate);
}

}  // namespace vexmoor
