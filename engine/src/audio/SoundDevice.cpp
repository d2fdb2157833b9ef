#include "core/Devices.h"
#include "engine/debug/Log.h"

namespace engine {

bool OpenSoundDevice(Engine& /*engine*/, const EngineSettings& /*settings*/) {
    Log::Warning("AUDIO", "no sound backend in this build yet");
    return false;
}

}  // namespace engine
