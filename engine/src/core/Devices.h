#pragma once

namespace engine {

class Engine;
struct EngineSettings;

// Opening the devices the settings ask for. Each logs why when it cannot, and returns false; the
// engine then goes on without that device.
bool OpenWindowDevice(Engine& engine, const EngineSettings& settings);  // window, GL context, events
bool OpenSoundDevice(Engine& engine, const EngineSettings& settings);   // the sound output

}  // namespace engine
