#pragma once

#include <array>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The settings screen of the main menu. On activation it shows the stored settings (through
// GameSettings): the volume sliders at the stored volumes (without calling their handlers), "ON"
// or "OFF" for fullscreen and for the frame rate, the quality as "LOW", "NORMAL" or "AUTO", and
// the controls as BINDINGS, one line each. Its methods are what the screen's sliders and buttons
// call; each change is applied at once and its text follows. On deactivation volume changes not
// yet written are written. Every field is designer-set and may be none.
class SettingsMenu : public engine::Component {
public:
    // What the input system binds (engine/src/platform/SdlInput.cpp: steering, the brake, the
    // back key), what app/main.cpp and GameSettings read from the keys (start, fullscreen), and
    // the pause, which no key reaches.
    static constexpr std::array<std::string_view, 7> BINDINGS = {
        "Right / D / controller right: push forward",
        "Left / A / controller left: push back",
        "Touch or mouse, right / left half: push forward / back",
        "Space / controller right shoulder: brake",
        "Return: start the level",
        "Escape: back",
        "F11: fullscreen",
    };

    engine::Ref<engine::Slider> MusicSlider;  // values 0..1
    engine::Ref<engine::Slider> SoundSlider;  // values 0..1
    engine::Ref<engine::Text> FullscreenText;
    engine::Ref<engine::Text> QualityText;
    engine::Ref<engine::Text> FrameRateText;
    engine::Ref<engine::Text> BindingsText;

    void OnEnable() override;
    void OnDisable() override;

    // Bound to the sliders' onValueChanged.
    void OnMusicVolume(float volume);
    void OnSoundVolume(float volume);
    void ToggleFullscreen();
    // LOW -> NORMAL -> AUTO -> LOW.
    void NextQuality();
    void ToggleFrameRate();

private:
    void ShowToggles();
};

}  // namespace vexmoor
