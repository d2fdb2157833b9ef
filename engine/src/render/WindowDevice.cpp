#include "core/Devices.h"
#include "engine/debug/Log.h"

namespace engine {

bool OpenWindowDevice(Engine& /*engine*/, const EngineSettings& /*settings*/) {
    Log::Warning("RENDER", "no window backend in this build yet");
    return false;
}

}  // namespace engine
