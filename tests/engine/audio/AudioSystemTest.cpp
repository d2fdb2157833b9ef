// The mixer: the gain each voice is heard at (the source's volume under the master volume and its
// output group's volume), and what the group volumes leave alone (where voices are, the pause).
// The device hearing these gains is in SoundDeviceTest.cpp.
#include "src/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/RegistrationTestSupport.h"

namespace {

using engine::AudioClip;
using engine::AudioGroup;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() { song.length = 1.0f; }

    AudioSource& MakeSource(const std::function<void(AudioSource&)>& configure = {}) {
        GameObject& object = GameObject::Create("Speaker");
        AudioSource& source = object.AddComponent<AudioSource>();
        source.clip = &song;
        if (configure) configure(source);
        return source;
    }

    engine::Engine engine{{.headless = true}};
    AudioSystem& mixer = *AudioSystem::Current();
    AudioClip song;  // 1 s
};

// --- the gain ------------------------------------------------------------------------------------

struct GainCase {
    std::string name;
    AudioGroup group;
    float volume;
    float volumeScale;  // a one-shot's
    float master;
    float effects;
    float music;
    bool mute;
    float gain;
};

void PrintTo(const GainCase& c, std::ostream* out) {
    *out << c.name;
}

class AudioSystemGainTest : public AudioSystemTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioSystemGainTest, GainIsTheVolumeUnderTheMasterAndTheSourcesGroup) {
    const GainCase& c = GetParam();
    AudioListener::SetVolume(c.master);
    AudioListener::SetGroupVolume(AudioGroup::Effects, c.effects);
    AudioListener::SetGroupVolume(AudioGroup::Music, c.music);
    const AudioSource& source = MakeSource([&](AudioSource& s) {
        s.group = c.group;
        s.volume = c.volume;
        s.mute = c.mute;
    });
    EXPECT_NEAR(mixer.GainOf(source, c.volumeScale), c.gain, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioSystemGainTest,
    ::testing::Values(
        GainCase{"EffectsAtFull", AudioGroup::Effects, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, false, 0.8f},
        GainCase{"EffectsScaledByTheirGroup", AudioGroup::Effects, 0.8f, 1.0f, 1.0f, 0.5f, 1.0f, false, 0.4f},
        GainCase{"EffectsIgnoreTheMusicVolume", AudioGroup::Effects, 0.8f, 1.0f, 1.0f, 1.0f, 0.0f, false, 0.8f},
        GainCase{"MusicScaledByItsGroup", AudioGroup::Music, 0.8f, 1.0f, 1.0f, 1.0f, 0.25f, false, 0.2f},
        GainCase{"MusicIgnoresTheEffectsVolume", AudioGroup::Music, 0.8f, 1.0f, 1.0f, 0.0f, 1.0f, false, 0.8f},
        GainCase{"MasterGroupAndOneShotMultiply", AudioGroup::Music, 0.8f, 0.5f, 0.5f, 1.0f, 0.5f, false, 0.1f},
        GainCase{"GroupAtZeroSilences", AudioGroup::Effects, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false, 0.0f},
        GainCase{"LoudClampedToOne", AudioGroup::Effects, 3.0f, 1.0f, 1.0f, 0.5f, 1.0f, false, 1.0f},
        GainCase{"NegativeClampedToZero", AudioGroup::Music, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false, 0.0f},
        GainCase{"MutedWhateverTheVolumes", AudioGroup::Music, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, 0.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(AudioSystemTest, GroupVolumesAreClampedAndAGroupOutsideTheEnumReadsFull) {
    struct Case {
        float set;
        float read;
    };
    for (const Case c :
         {Case{0.3f, 0.3f}, Case{2.0f, 1.0f}, Case{-0.5f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        AudioListener::SetGroupVolume(AudioGroup::Music, c.set);
        EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), c.read) << "set " << c.set;
        EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.0f) << "the other group is left alone";
    }
    const auto damaged = static_cast<AudioGroup>(7);  // what a scene file's bad integer becomes
    AudioListener::SetGroupVolume(damaged, 0.2f);
    EXPECT_EQ(AudioListener::GroupVolume(damaged), 1.0f);
    const AudioSource& source = MakeSource([damaged](AudioSource& s) {
        s.group = damaged;
        s.volume = 0.5f;
    });
    EXPECT_FLOAT_EQ(mixer.GainOf(source), 0.5f) << "heard under the master volume alone";
}

// --- what the group volumes leave alone ------------------------------------------------------

TEST_F(AudioSystemTest, ASilencedGroupPlaysOnAndThePauseHoldsEveryGroupButWhatIgnoresIt) {
    AudioSource& music = MakeSource([](AudioSource& s) { s.group = AudioGroup::Music; });
    AudioSource& effect = MakeSource();
    AudioSource& click = MakeSource([](AudioSource& s) { s.ignoreListenerPause = true; });
    AudioSource& menuMusic = MakeSource([](AudioSource& s) {
        s.group = AudioGroup::Music;
        s.ignoreListenerPause = true;
    });
    for (AudioSource* source : {&music, &effect, &click, &menuMusic}) source->Play();

    AudioListener::SetGroupVolume(AudioGroup::Music, 0.0f);
    engine.RunFrameWithDelta(0.25);
    EXPECT_FLOAT_EQ(music.PlaybackTime(), 0.25f) << "a silent group's voices go on";
    EXPECT_EQ(mixer.GainOf(music), 0.0f);

    AudioListener::SetGroupVolume(AudioGroup::Music, 1.0f);
    AudioListener::SetPause(true);
    engine.RunFrameWithDelta(0.25);
    EXPECT_FLOAT_EQ(music.PlaybackTime(), 0.25f);
    EXPECT_FLOAT_EQ(effect.PlaybackTime(), 0.25f);
    EXPECT_FLOAT_EQ(click.PlaybackTime(), 0.5f);
    EXPECT_FLOAT_EQ(menuMusic.PlaybackTime(), 0.5f);
    EXPECT_FLOAT_EQ(mixer.GainOf(music), 1.0f) << "held, not turned down";
}

TEST_F(AudioSystemTest, TheGroupIsADesignerFieldThatCopiesKeep) {
    AudioSource& music = MakeSource([](AudioSource& s) { s.group = AudioGroup::Music; });
    EXPECT_EQ(MakeSource().group, AudioGroup::Effects) << "effects by default";
    GameObject& copy = engine.GetWorld().Spawn(music.Owner());
    EXPECT_EQ(copy.GetComponent<AudioSource>()->group, AudioGroup::Music);
    vexmoor::testsupport::ExpectSceneComponent("AudioSource", {"group", "ignoreListenerPause"}, {"Play", "Stop"});
}

}  // namespace
