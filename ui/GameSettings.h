#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The player's desktop settings, one per process (placed in the main menu scene and in the level
// rig). On creation, when another one is live, it destroys its own object; otherwise it keeps its
// object across scene loads and applies the stored settings: the music and sound volumes to the
// listener's groups, fullscreen to the screen, and the stored quality level. A FrameRateText
// under the settings' own object goes along with it; one elsewhere in the scene stays with the
// scene, so a second GameSettings hands such a text to the live one before it goes.
//
// Every frame: F11 toggles fullscreen (and stores it); with "show frame rate" on, the smoothed
// frame rate goes into FrameRateText as "60 FPS", otherwise that text's object is hidden. Volume
// changes are written to the preference file once they have rested for VOLUME_SAVE_DELAY seconds
// (a slider dragged would otherwise write the file every frame), or at once by SaveVolumes.
//
// The static readers and setters below are the settings themselves, usable with or without a live
// GameSettings (the settings screen goes through them). A stored value of the wrong type or out
// of its range reads as the default, with one "UI" warning naming the key, and the default is
// written back. Every key, range and default: docs/settings.md. Main thread only.
class GameSettings : public engine::Component {
public:
    // Preference keys of the settings (the game's other keys: progress/PrefSave.h).
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume";       // float 0..1, missing 1
    static constexpr std::string_view SOUND_VOLUME_KEY = "SoundVolume";       // float 0..1, missing 1
    static constexpr std::string_view FULLSCREEN_KEY = "Fullscreen";          // int 0/1, missing 0
    static constexpr std::string_view SHOW_FRAME_RATE_KEY = "ShowFrameRate";  // int 0/1, missing 0
    static constexpr float DEFAULT_VOLUME = 1.0f;

    static constexpr float FRAME_RATE_SMOOTHING = 0.1f;  // weight of the newest frame in the average
    static constexpr float VOLUME_SAVE_DELAY = 0.5f;     // seconds of real time

    // The rendering quality the player chose: the engine's two levels, or Auto, where the run
    // manager's probe measures the frame rate in the next level and picks one.
    enum class Quality { Low, Normal, Auto };

    // The live settings; none before the first is created and once it is gone.
    static inline engine::Ref<GameSettings> Instance;

    engine::Ref<engine::Text> FrameRateText;  // designer-set, may be none

    void Awake() override;
    void Update() override;

    // Frames per second, averaged over the last frames of real time; 0 before the first frame.
    [[nodiscard]] float FrameRate() const { return frameSeconds_ > 0.0f ? 1.0f / frameSeconds_ : 0.0f; }

    // --- the settings
    // Music (AudioGroup::Music) and sound effects (AudioGroup::Effects) volumes, 0 to 1, applied
    // to the listener at once; stored in memory, written as said above. "MusicOn" and "SoundFx"
    // still turn music and sound off: the volumes scale what they let through.
    [[nodiscard]] static float MusicVolume();
    static void SetMusicVolume(float volume);
    [[nodiscard]] static float SoundVolume();
    static void SetSoundVolume(float volume);
    // Writes volume changes not yet written; nothing when there are none.
    static void SaveVolumes();

    // Fullscreen or windowed; stored (written at once) and asked of the screen.
    [[nodiscard]] static bool Fullscreen();
    static void SetFullscreen(bool fullscreen);

    // Whether the frame rate is shown; stored (written at once).
    [[nodiscard]] static bool ShowFrameRate();
    static void SetShowFrameRate(bool show);

    // Kept in the save record's quality level (Auto is its "not measured"); Low and Normal are
    // applied to the engine at once, Auto draws at the normal level until the probe has measured.
    [[nodiscard]] static Quality StoredQuality();
    static void SetQuality(Quality quality);

    // Applies every stored setting to the engine (what creation does).
    static void ApplyStored();

private:
    void ShowFrameRateText();

    float frameSeconds_ = 0.0f;                    // smoothed real frame time; 0 until a frame was measured
    static inline bool volumesPending_ = false;    // changed in memory, not yet written
    static inline float volumesChangedAt_ = 0.0f;  // unscaled time of the last change
};

}  // namespace vexmoor
