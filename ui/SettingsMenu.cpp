#include "ui/SettingsMenu.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "ui/GameSettings.h"

namespace vexmoor {

namespace {

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

const char* QualityName(GameSettings::Quality quality) {
    switch (quality) {
        case GameSettings::Quality::Low:
            return "LOW";
        case GameSettings::Quality::Normal:
            return "NORMAL";
        case GameSettings::Quality::Auto:
            break;
    }
    return "AUTO";
}

void Show(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* shown = text.Get()) shown->text = std::move(value);
}

}  // namespace

VEX_REGISTER(SettingsMenu) {
    type.Field("MusicSlider", &SettingsMenu::MusicSlider)
        .Field("SoundSlider", &SettingsMenu::SoundSlider)
        .Field("FullscreenText", &SettingsMenu::FullscreenText)
        .Field("QualityText", &SettingsMenu::QualityText)
        .Field("FrameRateText", &SettingsMenu::FrameRateText)
        .Field("BindingsText", &SettingsMenu::BindingsText)
        .Method("OnMusicVolume", &SettingsMenu::OnMusicVolume)
        .Method("OnSoundVolume", &SettingsMenu::OnSoundVolume)
        .Method("ToggleFullscreen", &SettingsMenu::ToggleFullscreen)
        .Method("NextQuality", &SettingsMenu::NextQuality)
        .Method("ToggleFrameRate", &SettingsMenu::ToggleFrameRate);
}

void SettingsMenu::OnEnable() {
    if (engine::Slider* slider = MusicSlider.Get()) slider->SetValueWithoutNotify(GameSettings::MusicVolume());
    if (engine::Slider* slider = SoundSlider.Get()) slider->SetValueWithoutNotify(GameSettings::SoundVolume());
    ShowToggles();
    std::string lines;
    for (std::string_view line : BINDINGS) {
        if (!lines.empty()) lines += '\n';
        lines += line;
    }
    Show(BindingsText, std::move(lines));
}

void SettingsMenu::OnDisable() {
    GameSettings::SaveVolumes();
}

void SettingsMenu::ShowToggles() {
    Show(FullscreenText, OnOff(GameSettings::Fullscreen()));
    Show(QualityText, QualityName(GameSettings::StoredQuality()));
    Show(FrameRateText, OnOff(GameSettings::ShowFrameRate()));
}

void SettingsMenu::OnMusicVolume(float volume) {
    GameSettings::SetMusicVolume(volume);
}

void SettingsMenu::OnSoundVolume(float volume) {
    GameSettings::SetSoundVolume(volume);
}

void SettingsMenu::ToggleFullscreen() {
    GameSettings::SetFullscreen(!GameSettings::Fullscreen());
    ShowToggles();
}

void SettingsMenu::NextQuality() {
    switch (GameSettings::StoredQuality()) {
        case GameSettings::Quality::Low:
            GameSettings::SetQuality(GameSettings::Quality::Normal);
            break;
        case GameSettings::Quality::Normal:
            GameSettings::SetQuality(GameSettings::Quality::Auto);
            break;
        case GameSettings::Quality::Auto:
            GameSettings::SetQuality(GameSettings::Quality::Low);
            break;
    }
    ShowToggles();
}

void SettingsMenu::ToggleFrameRate() {
    GameSettings::SetShowFrameRate(!GameSettings::ShowFrameRate());
    ShowToggles();
}

}  // namespace vexmoor
