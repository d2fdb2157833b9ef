#include "ui/GameSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/debug/LogCapture.h"
#include "support/EngineFrames.h"
#include "support/ProgressTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

using engine::AudioGroup;
using engine::AudioListener;
using engine::Prefs;
using engine::QualitySettings;
using engine::Screen;

// A headless engine with a data folder of the test's own; Restart is the next start of the game
// (a fresh world, the preferences and the save record read again from disk).
class GameSettingsTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        Prefs::Reload();
    }
    void TearDown() override {
        GameSettings::SaveVolumes();  // nothing left pending for the next test
        ProgressTest::TearDown();
    }

    void Restart() {
        StartEngine(VEXMOOR_ASSETS_DIR);
        Prefs::Reload();
        GameData::ResetForTests();
    }

    // A GameSettings on an object of its own, with a frame-rate text on another object of the
    // scene, or on a child of its own (as the generated scenes hold it).
    GameSettings& MakeSettings(const std::string& name = "Settings", bool textAsChild = false) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetActive(false);
        GameSettings& settings = object.AddComponent<GameSettings>();
        engine::GameObject& text = engine::GameObject::Create(name + "FrameRate");
        if (textAsChild) text.GetTransform().SetParent(&object.GetTransform(), false);
        settings.FrameRateText = &text.AddComponent<engine::Text>();
        object.SetActive(true);
        return settings;
    }

    void PressKey(engine::KeyCode key) {
        engine::InputSystem::Current()->PushKey(key, true);
        engine_->RunFrame();
        engine::InputSystem::Current()->PushKey(key, false);
        engine_->RunFrame();
    }

    [[nodiscard]] static std::string PrefsFile() { return testsupport::ReadBytes(Prefs::FilePath()); }
};

TEST_F(GameSettingsTest, RegistersItsFrameRateText) {
    testsupport::ExpectSceneComponent("GameSettings", {"FrameRateText"}, {});
}

// --- stored and applied again ----------------------------------------------------------------

struct StoredCase {
    std::string name;
    std::function<void()> change;   // through the settings, with a GameSettings live
    std::function<void()> applied;  // expectations once a new GameSettings has started
};

void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

class GameSettingsStoredTest : public GameSettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(GameSettingsStoredTest, ASettingIsStoredAndAppliedAgainOnTheNextStart) {
    const StoredCase& c = GetParam();
    MakeSettings();
    engine_->RunFrame();
    c.change();
    GameSettings::SaveVolumes();

    Restart();
    // A fresh engine starts from its own defaults: what follows comes from the stored settings.
    ASSERT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.0f);
    ASSERT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
    ASSERT_FALSE(Screen::FullScreen());
    ASSERT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
    MakeSettings();
    engine_->RunFrame();
    c.applied();
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameSettingsStoredTest,
    ::testing::Values(StoredCase{"MusicVolume", [] { GameSettings::SetMusicVolume(0.3f); },
                                 [] {
                                     EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.3f);
                                     EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.3f);
                                     EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
                                 }},
                      StoredCase{"SoundVolume", [] { GameSettings::SetSoundVolume(0.6f); },
                                 [] {
                                     EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), 0.6f);
                                     EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.6f);
                                     EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.0f);
                                 }},
                      StoredCase{"Fullscreen", [] { GameSettings::SetFullscreen(true); },
                                 [] {
                                     EXPECT_TRUE(GameSettings::Fullscreen());
                                     EXPECT_TRUE(Screen::FullScreen());
                                 }},
                      StoredCase{"ShowFrameRate", [] { GameSettings::SetShowFrameRate(true); },
                                 [] {
                                     EXPECT_TRUE(GameSettings::ShowFrameRate());
                                     engine::Text& text = *GameSettings::Instance->FrameRateText;
                                     EXPECT_TRUE(text.Owner().ActiveSelf());
                                     EXPECT_EQ(text.text, "60 FPS");
                                 }},
                      StoredCase{"QualityLow", [] { GameSettings::SetQuality(GameSettings::Quality::Low); },
                                 [] {
                                     EXPECT_EQ(GameSettings::StoredQuality(), GameSettings::Quality::Low);
                                     EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::LOW);
                                 }},
                      StoredCase{"QualityAutoAfterLow",
                                 [] {
                                     GameSettings::SetQuality(GameSettings::Quality::Low);
                                     GameSettings::SetQuality(GameSettings::Quality::Auto);
                                 },
                                 [] {
                                     EXPECT_EQ(GameSettings::StoredQuality(), GameSettings::Quality::Auto);
                                     EXPECT_EQ(GameData::GetInstance()._QualityLevel(), -1)
                                         << "the probe measures again";
                                     EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
                                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameSettingsTest, WithNothingStoredTheDefaultsApply) {
    MakeSettings();
    engine_->RunFrame();
    EXPECT_EQ(GameSettings::MusicVolume(), 1.0f);
    EXPECT_EQ(GameSettings::SoundVolume(), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
    EXPECT_FALSE(Screen::FullScreen());
    EXPECT_EQ(GameSettings::StoredQuality(), GameSettings::Quality::Auto);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
    EXPECT_FALSE(GameSettings::Instance->FrameRateText->Owner().ActiveSelf()) << "the frame rate is off";
    EXPECT_FALSE(Prefs::HasKey(GameSettings::MUSIC_VOLUME_KEY)) << "reading stores nothing";
}

TEST_F(GameSettingsTest, VolumeChangesAreWrittenOnceTheyHaveRested) {
    MakeSettings();
    engine_->RunFrame();
    GameSettings::SetMusicVolume(0.2f);
    GameSettings::SetSoundVolume(1.7f);  // clamped
    EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.2f) << "applied at once";
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
    testsupport::RunFrames(*engine_, 20, 0.02);  // 0.4 s: a slider may still be moving
    EXPECT_EQ(PrefsFile().find("MusicVolume"), std::string::npos);
    GameSettings::SetMusicVolume(0.25f);
    testsupport::RunFrames(*engine_, 20, 0.02);  // 0.4 s since the last change
    EXPECT_EQ(PrefsFile().find("MusicVolume"), std::string::npos);
    testsupport::RunFrames(*engine_, 10, 0.02);
    Prefs::Reload();  // what is on disk
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.25f);
    EXPECT_EQ(GameSettings::SoundVolume(), 1.0f);
    EXPECT_TRUE(Prefs::HasKey(GameSettings::SOUND_VOLUME_KEY));
}

// --- one per process -------------------------------------------------------------------------

TEST_F(GameSettingsTest, ASecondOneDestroysItselfAndHandsOverItsFrameRateText) {
    GameSettings& first = MakeSettings("First");
    engine_->RunFrame();
    EXPECT_EQ(GameSettings::Instance.Get(), &first);

    // The next scene: its own settings object and frame-rate text, created as F11 goes down:
    // only the live one answers it.
    GameSettings::SetShowFrameRate(true);
    engine::InputSystem::Current()->PushKey(engine::KeyCode::F11, true);
    GameSettings& second = MakeSettings("Second");
    const engine::Ref<engine::GameObject> secondObject = &second.Owner();
    engine::Text* secondText = second.FrameRateText.Get();
    engine_->RunFrame();
    EXPECT_FALSE(secondObject) << "destroyed at the end of its first frame";
    EXPECT_EQ(GameSettings::Instance.Get(), &first);
    EXPECT_TRUE(Screen::FullScreen()) << "toggled once, not back again by the second";
    EXPECT_EQ(first.FrameRateText.Get(), secondText);
    engine_->RunFrame();
    EXPECT_EQ(secondText->text, "60 FPS");

    engine_->Scenes().LoadSceneNow(0);
    engine_->RunFrame();
    EXPECT_EQ(GameSettings::Instance.Get(), &first) << "kept across scene loads";
}

TEST_F(GameSettingsTest, ASecondOnesOwnFrameRateTextGoesWithItAndTheLiveOneKeepsItsOwn) {
    GameSettings& first = MakeSettings("First", true);
    engine_->RunFrame();
    engine::Text* firstText = first.FrameRateText.Get();
    GameSettings::SetShowFrameRate(true);
    GameSettings& second = MakeSettings("Second", true);
    const engine::Ref<engine::Text> secondText = second.FrameRateText;
    engine_->RunFrame();
    EXPECT_FALSE(secondText) << "destroyed with its settings object";
    EXPECT_EQ(first.FrameRateText.Get(), firstText);
    engine_->Scenes().LoadSceneNow(0);
    engine_->RunFrame();
    ASSERT_TRUE(first.FrameRateText) << "kept across the load with its object";
    EXPECT_TRUE(firstText->Owner().ActiveSelf());
    EXPECT_EQ(firstText->text, "60 FPS");
}

TEST_F(GameSettingsTest, TheFirstInAFreshWorldIsTheLiveOne) {
    MakeSettings();
    engine_->RunFrame();
    Restart();
    EXPECT_FALSE(GameSettings::Instance) << "gone with its world";
    GameSettings& next = MakeSettings();
    engine_->RunFrame();
    EXPECT_EQ(GameSettings::Instance.Get(), &next);
    EXPECT_TRUE(next.Owner().ActiveSelf());
}

// --- every frame -----------------------------------------------------------------------------

TEST_F(GameSettingsTest, F11TogglesFullscreenAndStoresIt) {
    MakeSettings();
    engine_->RunFrame();
    PressKey(engine::KeyCode::F11);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(Prefs::GetInt(GameSettings::FULLSCREEN_KEY, -1), 1);
    PressKey(engine::KeyCode::F12);  // another key changes nothing
    EXPECT_TRUE(Screen::FullScreen());
    PressKey(engine::KeyCode::F11);
    EXPECT_FALSE(Screen::FullScreen());
    EXPECT_EQ(Prefs::GetInt(GameSettings::FULLSCREEN_KEY, -1), 0);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt(GameSettings::FULLSCREEN_KEY, -1), 0) << "written at once";
}

TEST_F(GameSettingsTest, TheFrameRateIsSmoothedAndHiddenWhenOff) {
    GameSettings& settings = MakeSettings();
    engine::Text& text = *settings.FrameRateText;
    GameSettings::SetShowFrameRate(true);
    testsupport::RunFrames(*engine_, 10, 1.0 / 60.0);
    EXPECT_TRUE(text.Owner().ActiveSelf());
    EXPECT_EQ(text.text, "60 FPS");

    testsupport::RunFrames(*engine_, 1, 1.0 / 30.0);  // one slow frame moves the average a little
    EXPECT_GT(settings.FrameRate(), 50.0f);
    EXPECT_LT(settings.FrameRate(), 60.0f);
    testsupport::RunFrames(*engine_, 120, 1.0 / 30.0);
    EXPECT_EQ(text.text, "30 FPS");

    GameSettings::SetShowFrameRate(false);
    engine_->RunFrame();
    EXPECT_FALSE(text.Owner().ActiveSelf());
    settings.FrameRateText = nullptr;  // none is allowed
    GameSettings::SetShowFrameRate(true);
    engine_->RunFrame();
    EXPECT_FALSE(text.Owner().ActiveSelf());
}

// --- damaged values --------------------------------------------------------------------------

struct DamagedCase {
    std::string name;
    std::string_view key;
    std::function<void()> store;
    std::function<void()> expectDefault;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class GameSettingsDamagedTest : public GameSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(GameSettingsDamagedTest, ADamagedValueFallsBackToTheDefaultWithOneWarning) {
    const DamagedCase& c = GetParam();
    c.store();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    engine::LogCapture log;
    MakeSettings();
    testsupport::RunFrames(*engine_, 3, 1.0 / 60.0);
    c.expectDefault();
    c.expectDefault();  // read again: the default was written back
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UI: preference " + std::string(c.key)), 1u);
    Prefs::Reload();
    log.Clear();
    c.expectDefault();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "preference"), 0u) << "the file holds the default now";
}

void ExpectMusicAtFull() {
    EXPECT_EQ(GameSettings::MusicVolume(), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.0f);
}
void ExpectSoundAtFull() {
    EXPECT_EQ(GameSettings::SoundVolume(), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f);
}
void ExpectWindowed() {
    EXPECT_FALSE(GameSettings::Fullscreen());
    EXPECT_FALSE(Screen::FullScreen());
}
void ExpectFrameRateHidden() {
    EXPECT_FALSE(GameSettings::ShowFrameRate());
    EXPECT_FALSE(GameSettings::Instance->FrameRateText->Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameSettingsDamagedTest,
    ::testing::Values(DamagedCase{"MusicAboveOne", GameSettings::MUSIC_VOLUME_KEY,
                                  [] { Prefs::SetFloat(GameSettings::MUSIC_VOLUME_KEY, 1.5f); }, ExpectMusicAtFull},
                      DamagedCase{"MusicBelowZero", GameSettings::MUSIC_VOLUME_KEY,
                                  [] { Prefs::SetFloat(GameSettings::MUSIC_VOLUME_KEY, -0.2f); }, ExpectMusicAtFull},
                      DamagedCase{"MusicAsInt", GameSettings::MUSIC_VOLUME_KEY,
                                  [] { Prefs::SetInt(GameSettings::MUSIC_VOLUME_KEY, 0); }, ExpectMusicAtFull},
                      DamagedCase{"SoundAsText", GameSettings::SOUND_VOLUME_KEY,
                                  [] { Prefs::SetString(GameSettings::SOUND_VOLUME_KEY, "loud"); }, ExpectSoundAtFull},
                      DamagedCase{"FullscreenTwo", GameSettings::FULLSCREEN_KEY,
                                  [] { Prefs::SetInt(GameSettings::FULLSCREEN_KEY, 2); }, ExpectWindowed},
                      DamagedCase{"FullscreenAsFloat", GameSettings::FULLSCREEN_KEY,
                                  [] { Prefs::SetFloat(GameSettings::FULLSCREEN_KEY, 1.0f); }, ExpectWindowed},
                      DamagedCase{"FrameRateNegative", GameSettings::SHOW_FRAME_RATE_KEY,
                                  [] { Prefs::SetInt(GameSettings::SHOW_FRAME_RATE_KEY, -1); }, ExpectFrameRateHidden},
                      DamagedCase{"FrameRateAsText", GameSettings::SHOW_FRAME_RATE_KEY,
                                  [] { Prefs::SetString(GameSettings::SHOW_FRAME_RATE_KEY, "yes"); },
                                  ExpectFrameRateHidden}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vexmoor
