#include "ui/GameSettings.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioListener.h"
#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "progress/PrefSave.h"

namespace vexmoor {

namespace {

// The save record's quality level before the probe has measured (see MyGameManager::CheckQuality).
constexpr int QUALITY_NOT_MEASURED = -1;

// Says that the stored value is dropped for the default; the caller writes the default back, so
// that the warning comes once.
void Repair(std::string_view key, const std::string& what, const std::string& fallback) {
    engine::Log::Warning("UI", "preference " + std::string(key) + " " + what + "; using " + fallback);
}

// A volume as stored: a float in 0..1, or the default.
float StoredVolume(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return GameSettings::DEFAULT_VOLUME;
    // A float of the file is always finite, so NaN can only be the getter's own default: another type.
    const float stored = engine::Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (stored >= 0.0f && stored <= 1.0f) return stored;
    std::ostringstream what;
    if (std::isnan(stored))
        what << "is not a float";
    else
        what << "= " << stored << " is out of range 0..1";
    Repair(key, what.str(), "1");
    PrefSave::SetFloat(key, GameSettings::DEFAULT_VOLUME);
    return GameSettings::DEFAULT_VOLUME;
}

// An on/off setting as stored: the int 0 or 1, or off.
bool StoredFlag(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return false;
    // Two defaults tell a stored int (the same answer twice) from another type (each default back).
    const int stored = engine::Prefs::GetInt(key, 0);
    if (stored == engine::Prefs::GetInt(key, 1)) {
        if (stored == 0 || stored == 1) return stored == 1;
        Repair(key, "= " + std::to_string(stored) + " is neither 0 nor 1", "0");
    } else {
        Repair(key, "is not an int", "0");
    }
    PrefSave::SetInt(key, 0);
    return false;
}

// What the volume sliders may hand over: anything, NaN included.
float UnitVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace

VEX_REGISTER(GameSettings) {
    type.Field("FrameRateText", &GameSettings::FrameRateText);
}

// --- lifecycle -------------------------------------------------------------------------------

void GameSettings::Awake() {
    if (GameSettings* live = Instance.Get(); live != nullptr && live != this) {
        // A text of this scene's outside this object outlives it, and takes the place of the live
        // one's, which went with its own scene unless it is under the live object.
        if (FrameRateText && !FrameRateText->GetTransform().IsChildOf(GetTransform()))
            live->FrameRateText = FrameRateText;
        engine::GameObject::Destroy(Owner());
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(Owner());
    ApplyStored();
}

void GameSettings::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F11)) SetFullscreen(!Fullscreen());

    const float seconds = engine::Time::UnscaledDeltaTime();
    if (seconds > 0.0f)
        frameSeconds_ =
            frameSeconds_ > 0.0f ? frameSeconds_ + (seconds - frameSeconds_) * FRAME_RATE_SMOOTHING : seconds;
    ShowFrameRateText();

    if (volumesPending_) {
        const float now = engine::Time::UnscaledTime();
        if (now < volumesChangedAt_) volumesChangedAt_ = now;  // changed under an engine now gone
        if (now - volumesChangedAt_ >= VOLUME_SAVE_DELAY) SaveVolumes();
    }
}

void GameSettings::ShowFrameRateText() {
    engine::Text* text = FrameRateText.Get();
    if (text == nullptr) return;
    const bool show = ShowFrameRate();
    if (text->Owner().ActiveSelf() != show) text->Owner().SetActive(show);
    if (!show) return;
    std::string shown = std::to_string(std::lround(FrameRate())) + " FPS";
    if (text->text != shown) text->text = std::move(shown);
}

// --- the settings ----------------------------------------------------------------------------

float GameSettings::MusicVolume() {
    return StoredVolume(MUSIC_VOLUME_KEY);
}

void GameSettings::SetMusicVolume(float volume) {
    volume = UnitVolume(volume);
    engine::Prefs::SetFloat(MUSIC_VOLUME_KEY, volume);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, volume);
    volumesPending_ = true;
    volumesChangedAt_ = engine::Time::UnscaledTime();
}

float GameSettings::SoundVolume() {
    return StoredVolume(SOUND_VOLUME_KEY);
}

void GameSettings::SetSoundVolume(float volume) {
    volume = UnitVolume(volume);
    engine::Prefs::SetFloat(SOUND_VOLUME_KEY, volume);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, volume);
    volumesPending_ = true;
    volumesChangedAt_ = engine::Time::UnscaledTime();
}

void GameSettings::SaveVolumes() {
    if (!volumesPending_) return;
    volumesPending_ = false;
    engine::Prefs::Save();
}

bool GameSettings::Fullscreen() {
    return StoredFlag(FULLSCREEN_KEY);
}

void GameSettings::SetFullscreen(bool fullscreen) {
    PrefSave::SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
    engine::Screen::SetFullScreen(fullscreen);
}

bool GameSettings::ShowFrameRate() {
    return StoredFlag(SHOW_FRAME_RATE_KEY);
}

void GameSettings::SetShowFrameRate(bool show) {
    PrefSave::SetInt(SHOW_FRAME_RATE_KEY, show ? 1 : 0);
}

GameSettings::Quality GameSettings::StoredQuality() {
    switch (GameData::GetInstance()._QualityLevel()) {
        case engine::QualitySettings::LOW:
            return Quality::Low;
        case engine::QualitySettings::NORMAL:
            return Quality::Normal;
        default:
            return Quality::Auto;
    }
}

void GameSettings::SetQuality(Quality quality) {
    switch (quality) {
        case Quality::Low:
            engine::QualitySettings::SetQualityLevel(engine::QualitySettings::LOW);
            GameData::GetInstance()._QualityLevel(engine::QualitySettings::LOW);
            return;
        case Quality::Normal:
            engine::QualitySettings::SetQualityLevel(engine::QualitySettings::NORMAL);
            GameData::GetInstance()._QualityLevel(engine::QualitySettings::NORMAL);
            return;
        case Quality::Auto:
            // The probe lowers the level when the frame rate is too low, so it starts from normal.
            engine::QualitySettings::SetQualityLevel(engine::QualitySettings::NORMAL);
            GameData::GetInstance()._QualityLevel(QUALITY_NOT_MEASURED);
            return;
    }
}

void GameSettings::ApplyStored() {
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, MusicVolume());
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, SoundVolume());
    engine::Screen::SetFullScreen(Fullscreen());
    switch (StoredQuality()) {
        case Quality::Low:
            engine::QualitySettings::SetQualityLevel(engine::QualitySettings::LOW);
            break;
        case Quality::Normal:
            engine::QualitySettings::SetQualityLevel(engine::QualitySettings::NORMAL);
            break;
        case Quality::Auto:
            break;  // the engine's own level until the probe has measured
    }
}

}  // namespace vexmoor
