// The in-level sound effects switch: the stored setting shown and applied on the first frame, a
// press toggling and storing it, switching on during a pause left to the resume, and the music
// (which ignores the pause) playing on throughout.
#include "levelobjects/SoundInGameScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Helpers.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "progress/PrefSave.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

using engine::AudioListener;

class SoundInGameScriptTest : public testsupport::SoundTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        SoundTest::TearDown();
    }
    SoundInGameScript& Make() {
        engine::GameObject& button = engine::GameObject::Create("SoundButton");
        button.SetActive(false);
        SoundInGameScript& script = button.AddComponent<SoundInGameScript>();
        script.image = &button.AddComponent<engine::Image>();
        script.SoundFxOn = "ui/icon_sound.png";
        script.SoundFxOff = "ui/icon_sound_off.png";
        button.SetActive(true);
        return script;
    }
    static void Store(std::optional<int> setting) {
        if (setting)
            PrefSave::SetInt(Helpers::SoundFxOnString, *setting);
        else
            engine::Prefs::DeleteKey(Helpers::SoundFxOnString);
    }
    static int Stored() { return PrefSave::GetInt(Helpers::SoundFxOnString, -99); }
};

struct StartCase {
    std::optional<int> stored;
    bool on;
};

TEST_F(SoundInGameScriptTest, TheFirstFrameShowsAndAppliesTheStoredSetting) {
    const std::vector<StartCase> cases = {{std::nullopt, true}, {1, true}, {0, false}, {7, true}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        Store(c.stored);
        AudioListener::SetPause(c.on);  // the opposite of what the setting asks
        SoundInGameScript& script = Make();
        Step();
        EXPECT_EQ(AudioListener::IsPaused(), !c.on);
        EXPECT_EQ(script.image->sprite, c.on ? script.SoundFxOn : script.SoundFxOff);
    }
}

TEST_F(SoundInGameScriptTest, APressTogglesStoresAndSilencesEffectsButNotTheMusic) {
    engine::GameObject& scene = engine::GameObject::Create("Sources");
    scene.SetActive(false);
    engine::AudioSource& effect = Source(scene, 60.0f);
    engine::AudioSource& music = Source(scene, 60.0f, true);
    music.ignoreListenerPause = true;
    scene.SetActive(true);
    SoundInGameScript& script = Make();
    Step();
    effect.Play();
    music.Play();

    script.SoundButtonPressed();
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(script.image->sprite, script.SoundFxOff);
    const float effectAt = effect.PlaybackTime();
    const float musicAt = music.PlaybackTime();
    RunFramesOf(10, 0.05);
    EXPECT_FLOAT_EQ(effect.PlaybackTime(), effectAt) << "held by the pause";
    EXPECT_NEAR(music.PlaybackTime(), musicAt + 0.5f, 1e-3f) << "the music plays on";

    script.SoundButtonPressed();
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(script.image->sprite, script.SoundFxOn);
    RunFramesOf(10, 0.05);
    EXPECT_NEAR(effect.PlaybackTime(), effectAt + 0.5f, 1e-3f) << "resumed where it stopped";
}

TEST_F(SoundInGameScriptTest, SwitchingOnDuringAPauseLeavesTheSoundToTheResume) {
    Store(0);
    SoundInGameScript& script = Make();
    Step();
    ASSERT_TRUE(AudioListener::IsPaused());
    engine::Time::SetTimeScale(0.0f);  // the pause button's pause
    script.SoundButtonPressed();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(script.image->sprite, script.SoundFxOn);
    EXPECT_TRUE(AudioListener::IsPaused()) << "the game is still paused";
}

}  // namespace
}  // namespace vexmoor
