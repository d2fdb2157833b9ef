#include "progress/PrefSave.h"

#include <cmath>
#include <sstream>
#include <string>

#include "core/Helpers.h"
#include "engine/debug/Log.h"
#include "engine/prefs/Prefs.h"

namespace vexmoor {

namespace {

// What each setting may hold, and what it falls back to when the stored value is out of range (a
// hand-edited or damaged file): a difficulty of 99 would scale the physics, a zoom of 0 would
// stop the camera's intro flight for ever.
struct Rule {
    std::string_view key;
    bool (*valid)(float value);
    float fallback;
};

bool Difficulty(float value) {
    return value == Helpers::EASY_MODE || value == Helpers::MEDIUM_MODE || value == Helpers::HARD_MODE;
}
bool OnOrOff(float value) {
    return value == 0.0f || value == 1.0f;
}
bool TrackOrOff(float value) {
    return value >= -1.0f;
}
bool SeenOrNot(float value) {
    return value == -1.0f || value == 1.0f;
}
bool Count(float value) {
    return value >= 0.0f;
}
// A camera distance behind the rider: the zoom steps lie well inside.
bool Zoom(float value) {
    return std::isfinite(value) && value <= -3.0f && value >= -30.0f;
}

const Rule RULES[] = {
    {Helpers::GAME_DIFFICULTY_STRING, Difficulty, Helpers::EASY_MODE},
    {Helpers::SoundFxOnString, OnOrOff, Helpers::SoundFxOn},
    {Helpers::MusicOnString, TrackOrOff, -1.0f},
    {Helpers::FIRST_TIME_TUTORIAL, SeenOrNot, -1.0f},
    {"TimesLaunched_", Count, 0.0f},
    {Helpers::Camera_Zoom_Mode, Zoom, Helpers::Camera_Zoom_Level_Default},
};

const Rule* RuleOf(std::string_view name) {
    for (const Rule& rule : RULES)
        if (rule.key == name) return &rule;
    return nullptr;
}

// The stored value when it is in range; otherwise the setting's fallback, written back so that
// the warning comes once.
template <class T>
T Checked(std::string_view name, T stored, void (*store)(std::string_view, T)) {
    const Rule* rule = RuleOf(name);
    if (rule == nullptr || !engine::Prefs::HasKey(name) || rule->valid(static_cast<float>(stored))) return stored;
    const auto fallback = static_cast<T>(rule->fallback);
    std::ostringstream line;
    line << "preference " << name << " = " << stored << " is out of range; using " << fallback;
    engine::Log::Warning("SAVE", line.str());
    store(name, fallback);
    engine::Prefs::Save();
    return fallback;
}

}  // namespace

void PrefSave::SetInt(std::string_view name, int value) {
    engine::Prefs::SetInt(name, value);
    engine::Prefs::Save();
}

void PrefSave::SetFloat(std::string_view name, float value) {
    engine::Prefs::SetFloat(name, value);
    engine::Prefs::Save();
}

int PrefSave::GetInt(std::string_view name, int defaultvalue) {
    return Checked(name, engine::Prefs::GetInt(name, defaultvalue), &engine::Prefs::SetInt);
}

float PrefSave::GetFloat(std::string_view name, float defaultvalue) {
    return Checked(name, engine::Prefs::GetFloat(name, defaultvalue), &engine::Prefs::SetFloat);
}

}  // namespace vexmoor
