#include "ui/SettingsMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/platform/SdlInput.h"
#include "support/ProgressTestSupport.h"
#include "support/RegistrationTestSupport.h"
#include "ui/GameSettings.h"

namespace vexmoor {
namespace {

using engine::AudioGroup;
using engine::AudioListener;
using engine::Prefs;
using engine::QualitySettings;

// The settings screen, inactive as the menu scene holds it, with its sliders wired to it the way
// the scene wires them and a text for each field.
class SettingsMenuTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        Prefs::Reload();
        screen = &engine::GameObject::Create("SettingsScreen");
        screen->SetActive(false);
        menu = &screen->AddComponent<SettingsMenu>();
        music = &Child("MusicSlider").AddComponent<engine::Slider>();
        sound = &Child("SoundSlider").AddComponent<engine::Slider>();
        music->onValueChanged.Add(*menu, "OnMusicVolume");
        sound->onValueChanged.Add(*menu, "OnSoundVolume");
        menu->MusicSlider = music;
        menu->SoundSlider = sound;
        menu->FullscreenText = fullscreen = &Text("FullscreenText");
        menu->QualityText = quality = &Text("QualityText");
        menu->FrameRateText = frameRate = &Text("FrameRateText");
        menu->BindingsText = bindings = &Text("BindingsText");
    }
    void TearDown() override {
        GameSettings::SaveVolumes();
        ProgressTest::TearDown();
    }

    engine::GameObject& Child(const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&screen->GetTransform(), false);
        return child;
    }
    engine::Text& Text(const std::string& name) { return Child(name).AddComponent<engine::Text>(); }

    engine::GameObject* screen = nullptr;
    SettingsMenu* menu = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* sound = nullptr;
    engine::Text* fullscreen = nullptr;
    engine::Text* quality = nullptr;
    engine::Text* frameRate = nullptr;
    engine::Text* bindings = nullptr;
};

TEST_F(SettingsMenuTest, RegistersItsFieldsAndHandlers) {
    testsupport::ExpectSceneComponent(
        "SettingsMenu",
        {"MusicSlider", "SoundSlider", "FullscreenText", "QualityText", "FrameRateText", "BindingsText"},
        {"OnMusicVolume", "OnSoundVolume", "ToggleFullscreen", "NextQuality", "ToggleFrameRate"});
}

TEST_F(SettingsMenuTest, OnActivationItShowsTheStoredSettingsWithoutChangingThem) {
    Prefs::SetFloat(GameSettings::MUSIC_VOLUME_KEY, 0.4f);
    Prefs::SetFloat(GameSettings::SOUND_VOLUME_KEY, 0.7f);
    Prefs::SetInt(GameSettings::FULLSCREEN_KEY, 1);
    GameData::GetInstance()._QualityLevel(QualitySettings::LOW);
    ASSERT_TRUE(Prefs::Save());

    screen->SetActive(true);
    EXPECT_FLOAT_EQ(music->value, 0.4f);
    EXPECT_FLOAT_EQ(sound->value, 0.7f);
    EXPECT_EQ(fullscreen->text, "ON");
    EXPECT_EQ(quality->text, "LOW");
    EXPECT_EQ(frameRate->text, "OFF");
    EXPECT_EQ(bindings->text,
              "Right / D / controller right: push forward\n"
              "Left / A / controller left: push back\n"
              "Touch or mouse, right / left half: push forward / back\n"
              "Space / controller right shoulder: brake\n"
              "Return: start the level\n"
              "Escape: back\n"
              "F11: fullscreen");
    // The sliders were set without their handlers: nothing was applied or is waiting to be written.
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
    EXPECT_FALSE(engine::Screen::FullScreen());
}

TEST_F(SettingsMenuTest, TheSlidersSetTheVolumesWrittenWhenTheScreenCloses) {
    screen->SetActive(true);
    music->SetValue(0.25f);
    sound->SetValue(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.5f);
    menu->OnMusicVolume(-3.0f);  // whatever a slider with another range hands over
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.0f);
    menu->OnMusicVolume(0.25f);

    screen->SetActive(false);
    Prefs::Reload();  // what is on disk
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), 0.5f);
}

TEST_F(SettingsMenuTest, TogglesChangeTheSettingAndItsText) {
    screen->SetActive(true);
    menu->ToggleFullscreen();
    EXPECT_EQ(fullscreen->text, "ON");
    EXPECT_TRUE(engine::Screen::FullScreen());
    menu->ToggleFrameRate();
    EXPECT_EQ(frameRate->text, "ON");
    EXPECT_TRUE(GameSettings::ShowFrameRate());

    Prefs::Reload();  // written at once
    EXPECT_TRUE(GameSettings::Fullscreen());
    EXPECT_TRUE(GameSettings::ShowFrameRate());
    menu->ToggleFullscreen();
    menu->ToggleFrameRate();
    EXPECT_EQ(fullscreen->text, "OFF");
    EXPECT_EQ(frameRate->text, "OFF");
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_FALSE(GameSettings::ShowFrameRate());
}

TEST_F(SettingsMenuTest, QualityCyclesLowNormalAutoAndAutoLetsTheProbeMeasureAgain) {
    struct Step {
        const char* text;
        int record;  // the save record's quality level
        int engineLevel;
    };
    GameData::GetInstance()._QualityLevel(QualitySettings::LOW);
    screen->SetActive(true);
    ASSERT_EQ(quality->text, "LOW");
    for (const Step step :
         {Step{"NORMAL", QualitySettings::NORMAL, QualitySettings::NORMAL}, Step{"AUTO", -1, QualitySettings::NORMAL},
          Step{"LOW", QualitySettings::LOW, QualitySettings::LOW},
          Step{"NORMAL", QualitySettings::NORMAL, QualitySettings::NORMAL}}) {
        menu->NextQuality();
        EXPECT_EQ(quality->text, step.text);
        EXPECT_EQ(GameData::GetInstance()._QualityLevel(), step.record) << step.text;
        EXPECT_EQ(Stored()->_QualityLevel(), step.record) << step.text << ": saved";
        EXPECT_EQ(QualitySettings::GetQualityLevel(), step.engineLevel) << step.text;
    }
}

TEST_F(SettingsMenuTest, FieldsLeftEmptyAreSkipped) {
    menu->MusicSlider = nullptr;
    menu->QualityText = nullptr;
    menu->BindingsText = nullptr;
    screen->SetActive(true);
    menu->NextQuality();
    EXPECT_EQ(GameSettings::StoredQuality(), GameSettings::Quality::Low);
    EXPECT_EQ(fullscreen->text, "OFF");
}

// --- the bindings shown are the ones the window backend makes --------------------------------

enum class Effect { PushForward, PushBack, Brake, Back };

struct BindingCase {
    std::string name;
    std::string_view line;  // of BINDINGS
    std::function<void(engine::SdlInput&)> act;
    Effect effect;
};

void PrintTo(const BindingCase& c, std::ostream* out) {
    *out << c.name;
}

// SDL key codes: a character key is its character, another key its USB usage number with bit 30.
constexpr int SDL_RIGHT = 79 | (1 << 30);
constexpr int SDL_LEFT = 80 | (1 << 30);

class SettingsMenuBindingTest : public SettingsMenuTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(SettingsMenuBindingTest, AListedBindingDoesWhatItsLineSays) {
    const BindingCase& c = GetParam();
    ASSERT_NE(std::find(SettingsMenu::BINDINGS.begin(), SettingsMenu::BINDINGS.end(), c.line),
              SettingsMenu::BINDINGS.end());
    engine::SdlInput sdl{*engine::InputSystem::Current()};
    bool braking = false;
    sdl.SetBrakeHook([&braking](bool held) { braking = held; });
    c.act(sdl);
    sdl.Update();
    engine_->RunFrame();
    const float middle = static_cast<float>(engine::Screen::Width()) / 2.0f;
    switch (c.effect) {
        case Effect::PushForward:
        case Effect::PushBack:
            ASSERT_EQ(engine::Input::TouchCount(), 1) << "steering is a finger on one half";
            if (c.effect == Effect::PushForward)
                EXPECT_GT(engine::Input::GetTouch(0).position.x, middle);
            else
                EXPECT_LT(engine::Input::GetTouch(0).position.x, middle);
            break;
        case Effect::Brake:
            EXPECT_TRUE(braking);
            break;
        case Effect::Back:
            EXPECT_TRUE(engine::Input::BackPressed());
            break;
    }
}

constexpr std::string_view FORWARD = "Right / D / controller right: push forward";
constexpr std::string_view BACK = "Left / A / controller left: push back";
constexpr std::string_view BRAKE = "Space / controller right shoulder: brake";

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsMenuBindingTest,
    ::testing::Values(
        BindingCase{"RightArrow", FORWARD, [](engine::SdlInput& s) { s.HandleKey(SDL_RIGHT, true, false); },
                    Effect::PushForward},
        BindingCase{"D", FORWARD, [](engine::SdlInput& s) { s.HandleKey('d', true, false); }, Effect::PushForward},
        BindingCase{"StickRight", FORWARD, [](engine::SdlInput& s) { s.HandleControllerStick(0, 1.0f); },
                    Effect::PushForward},
        BindingCase{"LeftArrow", BACK, [](engine::SdlInput& s) { s.HandleKey(SDL_LEFT, true, false); },
                    Effect::PushBack},
        BindingCase{"A", BACK, [](engine::SdlInput& s) { s.HandleKey('a', true, false); }, Effect::PushBack},
        BindingCase{"StickLeft", BACK, [](engine::SdlInput& s) { s.HandleControllerStick(0, -1.0f); },
                    Effect::PushBack},
        BindingCase{"Space", BRAKE, [](engine::SdlInput& s) { s.HandleKey(' ', true, false); }, Effect::Brake},
        BindingCase{"RightShoulder", BRAKE, [](engine::SdlInput& s) { s.HandleControllerShoulder(0, true); },
                    Effect::Brake},
        BindingCase{"Escape", "Escape: back", [](engine::SdlInput& s) { s.HandleKey('\x1B', true, false); },
                    Effect::Back}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
