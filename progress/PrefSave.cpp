/*
 * Forwards settings to the engine's preference store. Each setter also flushes the store, so
 * changing several settings in a row costs one flush per setting, while the getters only read.
 */
#include "progress/PrefSave.h"

#include "engine/prefs/Prefs.h"

namespace vexmoor {

void PrefSave::SetInt(std::string_view name, int value) {
    engine::Prefs::SetInt(name, value);
    engine::Prefs::Save();
}

void PrefSave::SetFloat(std::string_view name, float value) {
    engine::Prefs::SetFloat(name, value);
    engine::Prefs::Save();
}

int PrefSave::GetInt(std::string_view name, int defaultvalue) {
    return engine::Prefs::GetInt(name, defaultvalue);
}

float PrefSave::GetFloat(std::string_view name, float defaultvalue) {
    return engine::Prefs::GetFloat(name, defaultvalue);
}

}  // namespace vexmoor
