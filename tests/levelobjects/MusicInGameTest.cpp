// The music player: the stored choice played (or silence for -1, a missing key and an index past
// the tracks), the button cycling 0, 1, 2, off and storing each step, and the music ignoring the
// listener pause. Then the same in the real beach level with the real rig: the music button and
// the sound button on its HUD, tapped where the screen shows them.
#include "levelobjects/MusicInGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "levelobjects/SoundInGameScript.h"
#include "progress/PrefSave.h"
#include "support/LevelPlaySupport.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

using engine::AudioListener;
using engine::AudioSource;

constexpr const char* PLAYING = "ui/icon_music.png";
constexpr const char* SILENT = "ui/icon_music_off.png";

int StoredMusic() {
    return PrefSave::GetInt(Helpers::MusicOnString, -99);
}

class MusicInGameTest : public testsupport::SoundTest {
protected:
    MusicInGame& Make(std::optional<int> stored) {
        if (stored)
            PrefSave::SetInt(Helpers::MusicOnString, *stored);
        else
            engine::Prefs::DeleteKey(Helpers::MusicOnString);
        engine::GameObject& player = engine::GameObject::Create("Music");
        player.SetActive(false);
        AudioSource& source = player.AddComponent<AudioSource>();
        source.loop = true;
        MusicInGame& music = player.AddComponent<MusicInGame>();
        music.AS = &source;
        for (int i = 0; i < 3; ++i) music.audioClips.emplace_back(&Clip("Track" + std::to_string(i), 30.0f + i));
        music.MusicIcon = &engine::GameObject::Create("Icon").AddComponent<engine::Image>();
        music.MusicOn = PLAYING;
        music.MusicOff = SILENT;
        player.SetActive(true);
        Step();
        return music;
    }
    static const engine::AudioClip* Playing(const MusicInGame& music) {
        return music.AS->IsPlaying() ? music.AS->clip.Get() : nullptr;
    }
};

struct StoredCase {
    std::optional<int> stored;
    int track;  // -1: silent
};

TEST_F(MusicInGameTest, TheStoredChoiceStartsWithItsIcon) {
    const std::vector<StoredCase> cases = {{std::nullopt, -1}, {-1, -1}, {0, 0}, {2, 2}, {3, -1}, {-5, -1}};
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        MusicInGame& music = Make(c.stored);
        EXPECT_TRUE(music.AS->ignoreListenerPause);
        if (c.track < 0) {
            EXPECT_EQ(Playing(music), nullptr);
            EXPECT_EQ(music.MusicIcon->sprite, SILENT);
        } else {
            EXPECT_EQ(Playing(music), music.audioClips[static_cast<std::size_t>(c.track)].Get());
            EXPECT_EQ(music.MusicIcon->sprite, PLAYING);
        }
    }
}

TEST_F(MusicInGameTest, TheButtonCyclesTheTracksThenSilenceStoringEachChoice) {
    MusicInGame& music = Make(std::nullopt);
    for (int expected : {0, 1, 2, -1, 0}) {
        SCOPED_TRACE(expected);
        music.ChangeMusic();
        EXPECT_EQ(music.index, expected);
        EXPECT_EQ(StoredMusic(), expected);
        if (expected < 0) {
            EXPECT_EQ(Playing(music), nullptr);
            EXPECT_EQ(music.MusicIcon->sprite, SILENT);
        } else {
            EXPECT_EQ(Playing(music), music.audioClips[static_cast<std::size_t>(expected)].Get());
            EXPECT_EQ(music.AS->PlaybackTime(), 0.0f) << "from the track's start";
            EXPECT_EQ(music.MusicIcon->sprite, PLAYING);
        }
    }
}

TEST_F(MusicInGameTest, AStoredIndexPastTheTracksGoesOnToTheFirst) {
    MusicInGame& music = Make(7);
    music.ChangeMusic();
    EXPECT_EQ(music.index, -1) << "8 is no track either";
    music.ChangeMusic();
    EXPECT_EQ(music.index, 0);
}

TEST_F(MusicInGameTest, ThePauseOfTheListenerLeavesTheMusicPlayingUnlessToggled) {
    MusicInGame& music = Make(1);
    const float at = music.AS->PlaybackTime();
    AudioListener::SetPause(true);
    RunFramesOf(10, 0.1);
    EXPECT_NEAR(music.AS->PlaybackTime(), at + 1.0f, 2e-3f) << "a second on";
    music.IgnoreAudioListenerChange();
    EXPECT_FALSE(music.AS->ignoreListenerPause);
    RunFramesOf(10, 0.1);
    EXPECT_NEAR(music.AS->PlaybackTime(), at + 1.0f, 2e-3f) << "held by the pause now";
}

// --- in the real level ----------------------------------------------------------------------------

class LevelMusicTest : public testsupport::LevelPlayTest {
protected:
    void TearDown() override {
        AudioListener::SetPause(false);
        LevelPlayTest::TearDown();
    }
    static MusicInGame& Music() { return *Hud("Music").GetComponent<MusicInGame>(); }
    static AudioSource& MusicSource() { return *Music().AS; }
    static std::string TrackName() {
        const engine::AudioClip* clip = MusicSource().clip.Get();
        return MusicSource().IsPlaying() && clip != nullptr ? clip->file : "";
    }
};

TEST_F(LevelMusicTest, TheMusicButtonCyclesTheTracksAndTheChoiceOutlivesTheLevel) {
    engine::Prefs::DeleteKey(Helpers::MusicOnString);
    Load(1);
    EXPECT_EQ(TrackName(), "") << "no music until it is chosen";
    EXPECT_EQ(Music().MusicIcon->sprite, SILENT);
    ASSERT_EQ(Music().audioClips.size(), 4u);

    const std::vector<std::string> tracks = {"sounds/music/beach.wav", "sounds/music/city.wav",
                                             "sounds/music/factory.wav", "sounds/music/theme.wav"};
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Tap(Hud("AudioButtons/MusicButton"));
        EXPECT_EQ(TrackName(), tracks[i]);
        EXPECT_EQ(StoredMusic(), static_cast<int>(i));
        EXPECT_EQ(Music().MusicIcon->sprite, PLAYING);
    }
    EXPECT_GT(MusicSource().clip->length, 30.0f) << "a whole piece, not a blip";
    EXPECT_TRUE(MusicSource().loop);
    EXPECT_EQ(MusicSource().group, engine::AudioGroup::Music) << "the settings' music volume reaches it";
    Tap(Hud("AudioButtons/MusicButton"));
    EXPECT_EQ(TrackName(), "");
    EXPECT_EQ(StoredMusic(), -1);
    Tap(Hud("AudioButtons/MusicButton"));
    Tap(Hud("AudioButtons/MusicButton"));
    ASSERT_EQ(StoredMusic(), 1);

    // The next level scene starts with the stored track.
    Load(1);
    EXPECT_EQ(TrackName(), tracks[1]);
    EXPECT_EQ(Music().MusicIcon->sprite, PLAYING);
}

TEST_F(LevelMusicTest, EveryTrackIsAWholePieceThatLoopsWithoutAClick) {
    Load(1);
    for (const auto& track : Music().audioClips) {
        ASSERT_TRUE(track);
        SCOPED_TRACE(track->file);
        const auto samples = track->Samples();
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(samples->sampleRate, 22050);
        EXPECT_EQ(samples->channels, 1);
        EXPECT_GE(samples->Seconds(), 30.0);
        EXPECT_LE(samples->Seconds(), 60.0);
        EXPECT_NEAR(track->length, samples->Seconds(), 1e-3);
        // The join from the last sample to the first is no bigger a step than the music takes
        // anywhere else: a cut note or a tail left off would jump.
        const auto& data = samples->data;
        int largest = 0;
        for (std::size_t i = 1; i < data.size(); ++i) largest = std::max(largest, std::abs(data[i] - data[i - 1]));
        EXPECT_LT(std::abs(data.back() - data.front()), largest / 4);
    }
}

TEST_F(LevelMusicTest, TheSoundButtonSilencesTheEffectsButNotTheMusic) {
    PrefSave::SetInt(Helpers::MusicOnString, 0);
    PrefSave::SetInt(Helpers::SoundFxOnString, 1);
    Load(1);
    ASSERT_NE(TrackName(), "");
    ASSERT_FALSE(AudioListener::IsPaused());
    SoundInGameScript& sound = *Hud("AudioButtons/SoundButton").GetComponent<SoundInGameScript>();
    EXPECT_EQ(sound.image->sprite, sound.SoundFxOn);

    // A sound of the level: the barrel's knock, say; the HUD's buttons click as well.
    AudioSource& click = *Hud("").GetComponent<AudioSource>();
    Tap(Hud("AudioButtons/SoundButton"));
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_EQ(PrefSave::GetInt(Helpers::SoundFxOnString, -99), 0);
    EXPECT_EQ(sound.image->sprite, sound.SoundFxOff);
    EXPECT_GE(click.PlayCount(), 1) << "the tap clicked (the click ignores the pause)";

    engine::GameObject& thing = engine::GameObject::Create("Knock");
    thing.SetActive(false);
    AudioSource& effect = thing.AddComponent<AudioSource>();
    effect.clip = Music().audioClips[3];  // any long clip
    thing.SetActive(true);
    effect.Play();
    const float musicAt = MusicSource().PlaybackTime();
    engine_->RunFrames(30);
    EXPECT_EQ(effect.PlaybackTime(), 0.0f) << "effects are held";
    EXPECT_GT(MusicSource().PlaybackTime(), musicAt + 0.2f) << "the music plays on";

    Tap(Hud("AudioButtons/SoundButton"));
    EXPECT_FALSE(AudioListener::IsPaused());
    engine_->RunFrames(10);
    EXPECT_GT(effect.PlaybackTime(), 0.0f);
}

}  // namespace
}  // namespace vexmoor
